// One setting in INI, XML or JSON syntax. These are readers of single lines, not parsers of those languages.
#pragma once

#include <optional>
#include <string_view>

#include "core/attribute_store.h"

namespace yelm {

enum class SettingsSyntax { kIni, kXml, kJson };

// By the ending of the path.
std::optional<SettingsSyntax> SyntaxOfFile(std::string_view path);

struct Setting {
  String key;
  String value;
};

// The line without its comment and without white space outside quotes.
String PrepareLine(SettingsSyntax syntax, std::string_view line);
// Of a prepared line. An XML line that holds no property gives an empty key.
Result<Setting> ParseSettingLine(SettingsSyntax syntax, std::string_view line);
Status StoreSettingLine(AttributeStore& store, Bag bag, SettingsSyntax syntax, std::string_view line);

// "BYTE", "DOUBLE", "STRING" or "DWORD", by what follows the key's last dot.
std::string_view GetTypeWordFromKey(std::string_view key);
// A type word or size that is not known stores nothing.
void StoreTypedSetting(AttributeStore& store, Bag bag, const Setting& setting, std::string_view type_word, int size);
void StoreSettingByKeySuffix(AttributeStore& store, Bag bag, const Setting& setting);

String RemoveWhitespaceOutsideQuotes(std::string_view text);
String RemoveAllWhitespace(std::string_view text);
std::string_view CutAtMarker(std::string_view text, std::string_view marker);

}  // namespace yelm
