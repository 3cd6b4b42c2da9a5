/*
 * Turns sample texts into a field template by way of a table of the characters seen at each
 * position. For a fixed length it tries a group for each position, narrowed where the whole looks
 * like a date. If a position has nothing usable or the result is too long, and whenever the length
 * isn't fixed, it falls back on one group that covers the kinds of character seen.
 */
#include "zones/learning/learned_templates.h"

#include "core/text.h"
#include "records/text_lines.h"
#include "text/recognition/field_template.h"

namespace yelm {
namespace {

constexpr size_t kCountedPositions = 256;
constexpr char kFirstCounted = ' ';
constexpr char kLastCounted = '}';
constexpr std::string_view kDigits = "0123456789";

// The characters seen at each position.
using CharacterTable = Vector<Alphabet>;

CharacterTable TableOf(std::span<const std::string_view> texts) {
  CharacterTable table;
  for (const std::string_view whole : texts) {
    const std::string_view text = whole.substr(0, kCountedPositions);
    // The table grows to the longest text so far; shorter ones add nothing to the later positions.
    table.resize(std::max(table.size(), text.size()));
    for (size_t i = 0; i < text.size(); ++i) {
      // A closing bracket would end its group.
      if (text[i] >= kFirstCounted && text[i] <= kLastCounted && text[i] != ']') table[i].Add(text[i]);
    }
  }
  return table;
}

// The result is in order of character code, whatever the order of the samples. The last character
// must be below the highest value of a char, or the loop would not end.
String SeenBetween(const Alphabet& seen, char first, char last) {
  String characters;
  for (char character = first; character <= last; ++character) {
    if (seen.Has(character)) characters += character;
  }
  return characters;
}

// Empty, which allows everything, when nothing has been seen.
String VariableTemplate(const CharacterTable& table) {
  String seen;
  for (const Alphabet& position : table) {
    for (const char character : SeenBetween(position, kFirstCounted, kLastCounted)) {
      if (!Contains(seen, character)) seen += character;
    }
  }
  if (seen.empty()) return {};
  // Letters and digits widen to their whole range, while other characters are named one by one.
  // "Main St 12" gives "1:9999[A-Za-z0-9 ]".
  String set;
  if (std::ranges::any_of(seen, IsUpper)) set += "A-Z";
  if (std::ranges::any_of(seen, IsLower)) set += "a-z";
  if (std::ranges::any_of(seen, IsDigit)) set += "0-9";
  std::ranges::copy_if(seen, std::back_inserter(set), [](char c) { return !IsLetter(c) && !IsDigit(c) && c != ' '; });
  if (Contains(seen, ' ')) set += ' ';
  return "1:9999[" + set + "]";
}

struct DateForm {
  // The highest and lowest digit that the samples may have at the start of each of the three numbers.
  std::array<Span, 3> leading_digits;
  std::array<std::string_view, 10> sets;  // "/" stands for the separator; a short date leaves the last two empty
};

// The first form that fits is taken, so the order decides where samples allow several: 05/06/07
// fits the first two and gets the first.
constexpr DateForm kDateForms[] = {
    {{{{0, 1}, {0, 3}, {0, 9}}}, {"01", "0-9", "/", "0123", "0-9", "/", "0-9", "0-9"}},
    {{{{0, 3}, {0, 1}, {0, 9}}}, {"0123", "0-9", "/", "012", "0-9", "/", "0-9", "0-9"}},
    {{{{0, 9}, {0, 1}, {0, 3}}}, {"0-9", "0-9", "/", "012", "0-9", "/", "0123", "0-9"}},
    {{{{0, 1}, {0, 3}, {1, 2}}}, {"01", "0-9", "/", "0123", "0-9", "/", "12", "90", "0-9", "0-9"}}};

bool FitsDateForm(const DateForm& form, std::span<const String> sets, const CharacterTable& table) {
  // The third set must be one separator that all samples share; a mixture of "/" and "-" is no
  // date.
  if (Count(sets) != (form.sets.back().empty() ? 8 : 10) || (sets[2] != "/" && sets[2] != "-")) return false;
  for (int i = 0; i < Count(sets); ++i) {
    if (sets[i] != (form.sets[i] == "/" ? sets[2] : "0-9")) return false;
  }
  for (int number = 0; number < Count(form.leading_digits); ++number) {
    // The three numbers start at positions 0, 3 and 6. Samples such as 12/25/1987 lead with 1, 2
    // and 1, which fits the last form.
    for (const char digit : SeenBetween(table[3 * number], '0', '9')) {
      if (!form.leading_digits[number].Contains(digit - '0')) return false;
    }
  }
  return true;
}

void RefineDateTemplate(std::span<String> sets, const CharacterTable& table) {
  const auto* form =
      std::ranges::find_if(kDateForms, [&](const DateForm& one) { return FitsDateForm(one, sets, table); });
  // When no form fits, the loop doesn't run and the sets stay as they were. The separator keeps
  // the samples' own character, "-" included.
  for (int i = 0; form != std::end(kDateForms) && i < Count(sets); ++i) {
    if (form->sets[i] != "/") sets[i] = form->sets[i];
  }
}

std::optional<String> FixedTemplate(const CharacterTable& table) {
  Vector<String> sets;
  for (const Alphabet& seen : table) {
    // One digit seen admits all ten, but other characters only as seen: a position with "A" and
    // "7" gets "0-9A". FitsDateForm relies on this exact spelling of the digits.
    sets.push_back(SeenBetween(seen, kFirstCounted, '0' - 1) + (seen.HasAny(kDigits) ? "0-9" : "") +
                   SeenBetween(seen, '9' + 1, kLastCounted));
    // Only characters that the table doesn't record stood here, so no group can be made for the
    // position.
    if (sets.back().empty()) return std::nullopt;
  }
  RefineDateTemplate(sets, table);
  String groups;
  for (const String& set : sets) groups += "1:1[" + set + "]";
  // A digit group takes 8 characters, so ten of them need 80.
  return Count(groups) <= kMaxFieldTemplateLength ? std::optional(groups) : std::nullopt;
}

}  // namespace

String LearnFieldTemplate(std::span<const std::string_view> texts, int fixed_length) {
  const CharacterTable table = TableOf(texts);
  // The length only serves as a switch; the number of groups comes from the table.
  const std::optional<String> fixed = fixed_length > 0 ? FixedTemplate(table) : std::nullopt;
  return fixed ? *fixed : VariableTemplate(table);
}

}  // namespace yelm
