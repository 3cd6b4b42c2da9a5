#pragma once

#include <string_view>

#include "core/containers.h"

namespace yelm {

// Replaces those of the five characters with an entity of their own that stand in `characters`.
String EscapeXmlText(std::string_view text, std::string_view characters);
// Ampersands are decoded first, so "&amp;lt;" ends as "<".
String DecodeXmlEntities(std::string_view text);

// Writes as "&#x..;" the bytes that cannot stand in a line of a UTF-8 document. A byte outside any UTF-8 sequence
// counts as Latin-1, and a control character that XML forbids even as a reference becomes its Unicode picture.
String EscapeUnwritableBytes(std::string_view text);
String DecodeUnwritableBytes(std::string_view text);

}  // namespace yelm
