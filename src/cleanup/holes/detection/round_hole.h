#pragma once

#include "cleanup/holes/detection/hole_profiles.h"

namespace yelm {

// Fits an ellipse around the hole's centre, and rates how black it is and how white the ring around it. Without a rim
// the hole keeps its place, diameter and confidence.
void FitRoundHole(const HoleSearch& search, const ExcludedColumns& excluded, HoleEntry& hole);

}  // namespace yelm
