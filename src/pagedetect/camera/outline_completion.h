// A page that runs out of the photo, or has a side without contrast, is completed rather than given up.
#pragma once

#include "records/page_boundary.h"

namespace yelm {

// The sides of a photographed page, each fitted on its own.
struct CameraSides {
  PerSide<bool> found;
  TetragonSides lines;
  TetragonSides curves;  // the lines, or parabolas where those fit better

  bool HasBoth(Side side) const { return found[side] && found[Opposite(side)]; }
  bool HasAll() const { return HasBoth(Side::kLeft) && HasBoth(Side::kTop); }
};

// Replaces each missing side by a line `margin` pixels inside the image's border, sloped after the sides that were
// found, and adds the points where those leave the image to the boundary's vertices. False when that is not possible;
// the boundary then stays as it was, and the sides are of no use.
bool CompleteOutline(Size image, int margin, CameraSides& sides, PageBoundary& boundary);

}  // namespace yelm
