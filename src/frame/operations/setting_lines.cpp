/*
 * Turns one line of INI, XML or JSON into a key and a value and stores it under a type that the
 * key's ending tells. StoreSettingLine runs the whole path: PrepareLine strips the line,
 * ParseSettingLine hands it to the reader for its syntax, and StoreSettingByKeySuffix picks type
 * and size for StoreTypedSetting. The readers depend on that preparation, since they look for text
 * without white space between its parts. An empty key means that the line held nothing to store.
 */
#include "frame/operations/setting_lines.h"

#include "zones/braq/xml_text.h"

namespace yelm {
namespace {

constexpr size_t kNowhere = std::string_view::npos;

// The text from `opening`, which ends with a quote, up to the next quote; `text` moves past that.
std::optional<std::string_view> TakeQuoted(std::string_view& text, std::string_view opening) {
  // With the opening `Value="`, the text `Value="5"/>` gives 5 and leaves `/>`. When either quote
  // is missing, `text` is left as it was.
  const size_t start = text.find(opening);
  const size_t end = start == kNowhere ? kNowhere : text.find('"', start + opening.size());
  if (end == kNowhere) return std::nullopt;
  const std::string_view quoted = text.substr(0, end).substr(start + opening.size());
  text.remove_prefix(end + 1);
  return quoted;
}

// Splits at the first "=", so `Key="a=b"` gives the value a=b. A quoted value loses its quotes and
// whatever follows them; a quote that is not closed is an error, but an empty value is not.
Result<Setting> ParseIniLine(std::string_view line) {
  const size_t equals = line.find('=');
  if (equals == kNowhere) return kBadIni;
  std::string_view rest = line.substr(equals + 1);
  const std::optional<std::string_view> value = Contains(rest, '"') ? TakeQuoted(rest, "\"") : rest;
  if (!value) return kBadIni;
  return Setting{String(line.substr(0, equals)), String(*value)};
}

// A number is returned with what follows it, such as "5,", because the numeric conversions read
// only its start. The words true and false become "1" and "0" so that they store as numbers.
std::optional<std::string_view> JsonValue(std::string_view text) {
  if (text.starts_with('"')) {
    const size_t end = text.find('"', 1);
    return end == kNowhere ? std::nullopt : std::optional(text.substr(1, end - 1));
  }
  if (!text.empty() && (text.front() == '-' || IsDigit(text.front()))) return text;
  if (CompareTextNoCaseN(text, "true", 4)) return "1";
  if (CompareTextNoCaseN(text, "false", 5)) return "0";
  return std::nullopt;
}

Result<Setting> ParseJsonLine(std::string_view line) {
  const size_t colon = line.find(':');
  // A colon before position 2 would let the opening quote pass as the closing one and make `colon
  // - 2` below wrap round. In `"Key":5` the colon is at 5 and the key is the 3 characters from 1.
  if (!line.starts_with('"') || colon == kNowhere || colon < 2 || line[colon - 1] != '"') return kBadJson;
  const std::optional<std::string_view> value = JsonValue(line.substr(colon + 1));
  if (!value) return kBadJson;
  return Setting{String(line.substr(1, colon - 2)), String(*value)};
}

// As it looks once its white space is gone.
constexpr std::string_view kPropertyStart = "<PropertyName=\"";

// Taking the key moves `line` past it, so the value is looked for only behind the key. A line
// without a property succeeds with an empty key, but a property without a value is an error.
// Entities are decoded in the value alone.
Result<Setting> ParseXmlPropertyLine(std::string_view line) {
  if (!Contains(line, kPropertyStart)) return Setting{};
  const std::optional<std::string_view> key = TakeQuoted(line, kPropertyStart);
  const std::optional<std::string_view> value = TakeQuoted(line, "Value=\"");
  if (!key || !value) return kBadXml;
  return Setting{String(*key), DecodeXmlEntities(*value)};
}

// Works on its own copy of the view, so the caller's line is not shortened.
bool IsXmlComment(std::string_view line) { return Contains(TakeQuoted(line, kPropertyStart).value_or(""), "Comment"); }

}  // namespace

std::optional<SettingsSyntax> SyntaxOfFile(std::string_view path) {
  if (EndsWithNoCase(path, ".ini")) return SettingsSyntax::kIni;
  if (EndsWithNoCase(path, ".xml")) return SettingsSyntax::kXml;
  if (EndsWithNoCase(path, ".json")) return SettingsSyntax::kJson;
  return std::nullopt;
}

String PrepareLine(SettingsSyntax syntax, std::string_view line) {
  // The marker counts even inside quotes. In JSON it removes a member whose name starts with
  // Comment, up to the end of the line. XML has no marker here; its comments are properties, which
  // StoreSettingLine recognises.
  if (syntax != SettingsSyntax::kXml) line = CutAtMarker(line, syntax == SettingsSyntax::kIni ? ";" : "\"Comment");
  return RemoveWhitespaceOutsideQuotes(line);
}

Result<Setting> ParseSettingLine(SettingsSyntax syntax, std::string_view line) {
  if (syntax == SettingsSyntax::kIni) return ParseIniLine(line);
  return syntax == SettingsSyntax::kJson ? ParseJsonLine(line) : ParseXmlPropertyLine(line);
}

Status StoreSettingLine(AttributeStore& store, Bag bag, SettingsSyntax syntax, std::string_view line) {
  const String prepared = PrepareLine(syntax, line);
  // Comes before parsing, because a comment property without a value would otherwise be refused.
  if (syntax == SettingsSyntax::kXml && IsXmlComment(prepared)) return kOk;
  YELM_ASSIGN(const Setting setting, ParseSettingLine(syntax, prepared));
  if (!setting.key.empty()) StoreSettingByKeySuffix(store, bag, setting);
  return kOk;
}

// Endings other than these, such as .Int and .Bool, and keys without a dot count as DWORD.
std::string_view GetTypeWordFromKey(std::string_view key) {
  if (EndsWithNoCase(key, ".Byte")) return "BYTE";
  if (EndsWithNoCase(key, ".Double")) return "DOUBLE";
  return EndsWithNoCase(key, ".Str") || EndsWithNoCase(key, ".String") ? "STRING" : "DWORD";
}

// The type word is compared without regard to case and only over the length of the known word. A
// DWORD of size 1 is stored like a BYTE, cut to its low eight bits, so 300 becomes 44. Strings
// ignore the size, and a buffer is cut to it, with a negative size taken as 0.
void StoreTypedSetting(AttributeStore& store, Bag bag, const Setting& setting, std::string_view type_word, int size) {
  const auto is = [&](std::string_view word) { return CompareTextNoCaseN(type_word, word, word.size()); };
  const auto& [key, value] = setting;
  if ((is("BYTE") || is("DWORD")) && size == 1) store.SetIntAttribute(bag, key, LeadingInt(value) & 0xFF);
  if (is("DWORD") && size == 4) store.SetIntAttribute(bag, key, LeadingInt(value));
  if (is("DOUBLE") && size == 8) store.SetDoubleAttribute(bag, key, LeadingDouble(value));
  if (is("STRING")) store.SetStringAttribute(bag, key, value);
  if (is("BUFFER")) store.SetBufferAttribute(bag, key, value.substr(0, std::max(size, 0)));
}

void StoreSettingByKeySuffix(AttributeStore& store, Bag bag, const Setting& setting) {
  const std::string_view type_word = GetTypeWordFromKey(setting.key);
  // The sizes are those that StoreTypedSetting asks for with each type word; any other would store
  // nothing.
  StoreTypedSetting(store, bag, setting, type_word, type_word == "DOUBLE" ? 8 : type_word == "DWORD" ? 4 : 1);
}

String RemoveWhitespaceOutsideQuotes(std::string_view text) {
  String kept;
  bool quoted = false;
  for (const char c : text) {
    // Each quote flips the state, so after a quote that is not closed white space is kept to the
    // end.
    if (c == '"') quoted = !quoted;
    if (quoted || !IsSpace(c)) kept += c;
  }
  return kept;
}

String RemoveAllWhitespace(std::string_view text) {
  String kept(text);
  std::erase_if(kept, IsSpace);
  return kept;
}

std::string_view CutAtMarker(std::string_view text, std::string_view marker) {
  // Without the marker, find gives npos and the whole text is kept.
  return text.substr(0, text.find(marker));
}

}  // namespace yelm
