#pragma once

#include "zones/zone_settings.h"

namespace yelm {

// Takes from the ends of a field's text what the card's background has added. The line's corners are the field's
// window on entry; afterwards they, and its words, are those of the text that is left.
void CleanFieldText(const ZoneSettings& zone, TextLineRecord& line);

// A template that says nothing about the length.
constexpr bool IsVariableTemplate(std::string_view field_template) { return field_template.starts_with("1:9999"); }

}  // namespace yelm
