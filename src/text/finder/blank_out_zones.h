#pragma once

#include <span>

#include "records/find_text_settings.h"

namespace yelm {

// Whitens the zones in a bitonal page. Each edge first moves to the whitest strip near it, so as not to cut through
// print.
void ApplyBlankOutZones(std::span<const BlankOutZone> zones, MutableImageView page);

}  // namespace yelm
