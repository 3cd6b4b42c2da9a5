#pragma once

#include <string_view>

#include "core/containers.h"

namespace yelm {

// Replaces those of the five characters with an entity of their own that stand in `characters`.
String EscapeXmlText(std::string_view text, std::string_view characters);
// Ampersands are decoded first, so "&amp;lt;" ends as "<".
String DecodeXmlEntities(std::string_view text);

}  // namespace yelm
