/*
 * Loads settings or tokens from a file, going by the text of its lines and not by its structure.
 * ReadPreparedLines first turns the whole file into stripped lines, which both loaders then walk
 * with a memory of whether they are inside a wanted section. LoadSettingsFile stores each setting
 * as it meets it, while LoadTokenFile joins the values of one section into a string for the caller
 * to splice in.
 */
#include "frame/operations/settings_files.h"

#include "core/platform.h"

namespace yelm {
namespace {

constexpr size_t kMaxLineLength = 255;
// Applies to all the tokens of a file together, not to each line.
constexpr size_t kMaxTokenTextLength = 999;
constexpr std::string_view kSettingsSection = "TARNEL";
constexpr std::string_view kTokenSection = "OPERATIONS_STRING_TOKENS";

// The lines that hold something once prepared. A line beyond the longest is taken as several.
Result<Vector<String>> ReadPreparedLines(SettingsSyntax syntax, const char* path) {
  YELM_ASSIGN(const Bytes contents, ReadWholeFile(path));
  Vector<String> lines;
  for (std::string_view rest = AsText(contents); !rest.empty();) {
    // A piece has at most 255 characters including its line break, so a line of 300 is taken as
    // 255 and 45. `rest` shrinks by the full piece each time, which ends the loop.
    std::string_view line = rest.substr(0, kMaxLineLength);
    if (Contains(line, '\n')) line = line.substr(0, line.find('\n') + 1);
    rest.remove_prefix(line.size());
    // What follows a zero character is dropped up to the end of the piece.
    String prepared = PrepareLine(syntax, line.substr(0, line.find('\0')));
    if (!prepared.empty()) lines.push_back(std::move(prepared));
  }
  return lines;
}

// The header as it looks in a prepared line: [TARNEL], <TARNEL> or "TARNEL": followed by its
// brace.
String SectionHeader(SettingsSyntax syntax, std::string_view name) {
  if (syntax == SettingsSyntax::kIni) return "[" + String(name) + "]";
  return syntax == SettingsSyntax::kXml ? "<" + String(name) + ">" : "\"" + String(name) + "\":";
}

// In INI any bracket ends the section and in JSON any closing brace does; only XML looks for the
// section's own name.
bool EndsSection(SettingsSyntax syntax, std::string_view line, std::string_view name) {
  if (syntax == SettingsSyntax::kIni) return Contains(line, '[') || Contains(line, ']');
  return syntax == SettingsSyntax::kXml ? Contains(line, "</" + String(name) + ">") : Contains(line, '}');
}

// In JSON the section and its members have the same name; only the members have a text for their value.
bool StartsTokenSection(SettingsSyntax syntax, std::string_view line) {
  const String header = SectionHeader(syntax, kTokenSection);
  return Contains(line, header) && !(syntax == SettingsSyntax::kJson && Contains(line, header + '"'));
}

// A JSON token section has no end here: reading goes on to the end of the file, and AppendTokens
// passes over the lines with braces.
bool EndsTokenSection(SettingsSyntax syntax, std::string_view line) {
  if (syntax == SettingsSyntax::kIni) return Contains(line, '[');
  return syntax == SettingsSyntax::kXml && EndsSection(syntax, line, kTokenSection);
}

Status AppendTokens(SettingsSyntax syntax, std::string_view line, String& tokens) {
  if (syntax == SettingsSyntax::kJson && (Contains(line, '{') || Contains(line, '}'))) return kOk;
  YELM_ASSIGN(const Setting setting, ParseSettingLine(syntax, line));
  // XML elements that are not properties, and comment properties, are passed over. Any other line
  // has to be a token entry whose value starts with an underscore, or the file is refused.
  if (syntax == SettingsSyntax::kXml && (setting.key.empty() || CompareTextNoCaseN(setting.key, "Comment", 7)))
    return kOk;
  if (setting.key != kTokenSection || !setting.value.starts_with('_')) return kBadOperation;
  tokens += setting.value;
  return tokens.size() <= kMaxTokenTextLength ? kOk : kBadOperation;
}

}  // namespace

Status LoadSettingsFile(AttributeStore& store, Bag bag, SettingsSyntax syntax, const char* path,
                        std::span<const std::string_view> variants) {
  YELM_ASSIGN(const Vector<String> lines, ReadPreparedLines(syntax, path));
  Vector<String> sections{String(kSettingsSection)};
  for (const std::string_view variant : variants) {
    // A variant "A1" adds the section TARNEL_A1 beside the main one.
    if (!variant.empty()) sections.push_back(sections.front() + '_' + String(variant));
  }

  // end() means that no wanted section is open. `sections` must not grow from here on, or the
  // iterator would dangle.
  auto open_section = sections.end();
  for (const String& line : lines) {
    const auto is_started = [&](const String& name) { return Contains(line, SectionHeader(syntax, name)); };
    // Headers are tested first, because an INI header has the bracket that would otherwise end the
    // section.
    if (const auto started = std::ranges::find_if(sections, is_started); started != sections.end()) {
      open_section = started;
    } else if (open_section == sections.end() || EndsSection(syntax, line, *open_section)) {
      open_section = sections.end();
    } else if (syntax != SettingsSyntax::kJson || !Contains(line, '{')) {
      // A refused line stops the loading, but the settings before it are already stored. JSON
      // lines with an opening brace never get here.
      YELM_TRY(StoreSettingLine(store, bag, syntax, line));
    }
  }
  return kOk;
}

Result<String> LoadTokenFile(SettingsSyntax syntax, const char* path) {
  const Result<Vector<String>> lines = ReadPreparedLines(syntax, path);
  // The reason why the file could not be read is replaced by a bad operation.
  if (!lines.ok()) return kBadOperation;
  String tokens;
  bool inside = false;
  for (const String& line : *lines) {
    if (syntax == SettingsSyntax::kXml && !line.starts_with('<')) continue;
    if (StartsTokenSection(syntax, line)) {
      inside = true;
    } else if (inside) {
      // In INI and XML the first token section is the only one read. A file without such a section
      // gives an empty string and no error.
      if (EndsTokenSection(syntax, line)) break;
      YELM_TRY(AppendTokens(syntax, line, tokens));
    }
  }
  return tokens;
}

}  // namespace yelm
