// Colour that the scanner made, not the page. Both stop the pixels concerned from being counted.
#pragma once

#include "binarize/color/color_clusters.h"

namespace yelm {

// Around dark strokes, where the sensor's three channels do not quite coincide.
void RemoveColorFringes(ClusteredPage& page, const ColorDetectSettings& settings);
// Along whole rows or columns, from dust or a weak sensor cell.
void RemoveColorStreaks(ClusteredPage& page, const ColorDetectSettings& settings);

}  // namespace yelm
