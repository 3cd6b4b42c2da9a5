#pragma once

#include "cleanup/holes/detection/hole_profiles.h"

namespace yelm {

// Fits a rectangle along the page's axes around the hole's centre, and returns the percentage of black in its core.
// That is 0 when it is too low or there is no rim; the hole then keeps its place and size.
int FitRectangularHole(const HoleSearch& search, const ExcludedColumns& excluded, HoleEntry& hole);

}  // namespace yelm
