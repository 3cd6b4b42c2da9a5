// The rectangle onto which a photographed page is warped.
#pragma once

#include "records/page_boundary.h"

namespace yelm {

struct RectificationTarget {
  Tetragon target_corners{};
  Size size;
  // What brings the rectified page into the image.
  double scale = 1;
  Point offset{};

  Point Placed(Point point) const { return point * scale + offset; }
};

enum class TargetPlacement { kUpright, kKeepTurn };
inline constexpr double kUnknownAspect = -1;

// A rectangle with the page's mean side lengths around `centre`. Its proportions become `aspect`, the shorter side
// over the longer, when they are near it. A page that keeps its turn is measured from the crossing of its diagonals.
RectificationTarget ComputeRectificationTarget(TargetPlacement placement, double aspect, const Tetragon& corners,
                                               Point centre, Point diagonal_crossing);
// Keeps the top-left corner in place. One diagonal is turned by `turn_degrees` and the other against it.
Tetragon PlaceCornersOnCircle(const Tetragon& corners, Point centre, double radius, double turn_degrees);
// Applies the target's scale and offset to its corners and to the boundary.
void ScaleRectificationTarget(RectificationTarget& target, PageBoundary& boundary);

}  // namespace yelm
