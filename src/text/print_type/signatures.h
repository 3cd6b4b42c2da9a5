#pragma once

#include "text/print_type/hand_print_regions.h"

namespace yelm {

// A wide scrawl that many of its rows cross again and again.
bool LooksLikeSignature(const Rect& box, int complex_rows, int dpi);

// By its marks, or by what they form once breaks of one pixel are closed. In a region too low for a signature the
// marks lose that flag.
Result<bool> HoldsSignature(const HandPrintRegion& region, const MpHpSettings& settings, int dpi);

}  // namespace yelm
