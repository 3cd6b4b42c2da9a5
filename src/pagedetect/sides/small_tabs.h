// Index tabs and torn scraps stick out of a page along a small part of a side, and should not widen its crop.
#pragma once

#include "pagegeom/fits/rectangle_fit.h"

namespace yelm {

struct TabSearch {
  SlopedRectangleFit fit;
  double degrees = 0;
  Tetragon expected{};  // tells how long the sides should be
  Rect scanned_area;
  int layer_width = 0;  // pixels
};

// Peels sparse outer layers off each side. Their points are left with labels below -100.
void RemoveSmallTabs(const TabSearch& search, PageBoundary& boundary);

}  // namespace yelm
