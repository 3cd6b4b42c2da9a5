/*
 * Parses field templates into groups, each with a minimum, a maximum and a set of characters.
 * `ReadGroups` lets `TakeGroup` cut one group after another off the front of the text, and a
 * single bad group fails the whole template. Validation reports that failure, while parsing puts
 * one group of printable characters in its place, so a parsed template has at least one group.
 */
#include "text/recognition/field_template.h"

#include "core/text.h"

namespace yelm {
namespace {

constexpr int kMaxGroups = 42;  // what follows is ignored
constexpr size_t kShortestTemplate = 6;
constexpr char kNeverAllowed = '\x7F';
constexpr std::string_view kFreeLengthStart = "1:9999";
constexpr int kUnlimited = 999999;

// 0 for anything but digits.
int CountIn(std::string_view digits) { return std::ranges::all_of(digits, IsDigit) ? LeadingInt(digits) : 0; }

Alphabet CharactersIn(std::string_view between_brackets) {
  Alphabet allowed;
  String rest(between_brackets);
  const auto take = [&](std::string_view range) {
    const size_t position = rest.find(range);
    // Overwriting instead of erasing keeps the neighbours of a range apart: "0a-z-9" would
    // otherwise shrink to "0-9" and admit all digits.
    if (position != rest.npos) rest.replace(position, range.size(), range.size(), kNeverAllowed);
    return position != rest.npos;
  };
  const bool capitals = take("A-Z");
  const bool small_letters = take("a-z");
  const bool letters = take("A-z");
  if (capitals || letters) allowed.AddRange('A', 'Z');
  if (small_letters || letters) allowed.AddRange('a', 'z');
  if (take("0-9")) allowed.AddRange('0', '9');
  for (const char character : rest) {
    if (character != kNeverAllowed) allowed.Add(character);
  }
  return allowed;
}

Result<TemplateGroup> TakeGroup(std::string_view& text) {
  const size_t colon = text.find(':');
  const size_t open = text.find('[');
  const size_t close = text.find(']');
  // A missing colon or opening bracket is `npos`, the largest position, and so fails these
  // comparisons as well. The first closing bracket ends the group, so a set cannot contain one.
  if (close == text.npos || colon > open || open > close) return kBadFieldTemplate;
  const TemplateGroup group{CountIn(text.substr(0, colon)), CountIn(text.substr(colon + 1, open - colon - 1)),
                            CharactersIn(text.substr(open + 1, close - open - 1))};
  // A count with anything but digits in it is 0 by now and is refused here.
  if (group.Min == 0 || group.Max < group.Min) return kBadFieldTemplate;
  text.remove_prefix(close + 1);
  return group;
}

Result<Vector<TemplateGroup>> ReadGroups(std::string_view text) {
  if (text.size() < kShortestTemplate) return kBadFieldTemplate;
  Vector<TemplateGroup> groups;
  while (!text.empty() && Count(groups) < kMaxGroups) {
    YELM_ASSIGN(const TemplateGroup group, TakeGroup(text));
    groups.push_back(group);
  }
  const bool variable = std::ranges::any_of(groups, [](const TemplateGroup& group) { return group.Min < group.Max; });
  if (variable && groups.size() > 1) return kBadFieldTemplate;
  return groups;
}

}  // namespace

char Alphabet::First() const {
  for (int code = 0; code < Count(allowed_); ++code) {
    if (allowed_[code]) return static_cast<char>(code);
  }
  return 0;
}

Status ValidateFieldTemplate(std::string_view text) { return text.empty() ? kOk : ReadGroups(text).status(); }

ParsedFieldTemplate ParseFieldTemplate(std::string_view text) {
  ParsedFieldTemplate parsed;
  Result<Vector<TemplateGroup>> groups = ReadGroups(text);
  // Only the start is compared, so "1:9999[0-9]" has free length but still admits digits alone.
  parsed.free_length = !groups.ok() || text.starts_with(kFreeLengthStart);
  if (groups.ok()) {
    parsed.Groups = *std::move(groups);
  } else {
    parsed.Groups.push_back({1, kUnlimited});
    parsed.Groups[0].Allowed.AddRange(' ', '~');
  }
  for (const TemplateGroup& group : parsed.Groups) parsed.Allowed.Add(group.Allowed);
  return parsed;
}

}  // namespace yelm
