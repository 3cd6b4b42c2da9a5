// Places the four sides of a page whose angle is already known.
#pragma once

#include "records/page_boundary.h"
#include "records/page_detect_results.h"
#include "records/page_detect_settings.h"

namespace yelm {

struct SideBand {
  int count = 0;
  double centre = 0;  // along the direction
};

// The first band of this width, across a unit direction, that holds the most points. Those in it get `label` and the
// others the next; border, jump and rejected points take no part.
SideBand FindDensestSideBand(double width, int label, std::span<EdgePoint> points, Point direction);

// Puts each side into its densest band at the angle of `rect`, and rejects the strays. Writes `rect.Support`,
// `page.found` and `page.first`.
void FitSidesAlongAngle(const PageDetectSettings& settings, int least_neighbours, Size image, RotatedRect& rect,
                        PageBoundary& boundary, CornerSetPair& page);

}  // namespace yelm
