#pragma once

#include "zones/zone_profiles.h"

namespace yelm {

// The box of the text in a zone, in the zone's pixels. Its top and bottom are the rows in which most strokes start and
// end, preferably `expected_height` apart.
Result<Rect> MeasureFieldText(const BitonalZone& zone, ZoneColorFlags inks, int expected_height, int side_margin);

}  // namespace yelm
