#pragma once

#include "docout/document_records.h"

namespace yelm {

inline constexpr double kPointsPerInch = 72;

// The operators that lay texts invisibly over a page of this many rows, each stretched over its box, in the font
// /MyFont. Empty texts and unknown orientations are left out.
String DrawTextLayer(std::span<const TextLayerItem> items, int page_height, Resolution resolution);

}  // namespace yelm
