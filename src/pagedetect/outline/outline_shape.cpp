/*
 * Small geometric questions about an outline, shared by the stages that handle one: whether its
 * corners and points are usable, how it is turned, and where rectification should put it.
 */
#include "pagedetect/outline/outline_shape.h"

#include <cmath>

#include "pagedetect/side_frame.h"
#include "pagegeom/outline/outline_operations.h"
#include "pagegeom/outline/rotated_rect.h"

namespace yelm {

bool AreCornersApart(const Tetragon& corners) {
  return std::ranges::all_of(kSides, [&](Side side) {
    const auto [from, to] = SideOf(corners, side);
    return IsWithinReach(from) && IsWithinReach(to) && Along(side, from) < Along(side, to) - kMinPageExtent;
  });
}

// A NaN fails both comparisons and an infinity exceeds the limit, so neither gets through.
bool IsWithinReach(Point point) {
  return std::abs(point.x) <= kFarthestCoordinate && std::abs(point.y) <= kFarthestCoordinate;
}

bool HasCurvedSide(const TetragonSides& sides) {
  return std::ranges::any_of(kSides, [&](Side side) { return sides[side].a != 0; });
}

double MeanSideSlope(const TetragonSides& sides) {
  double angles = 0;
  // Turning a rectangle tilts its vertical sides with the opposite sign. A top slope of 0.02 and a
  // left slope of -0.02 are the same turn, and without the negation they would cancel out.
  for (const Side side : kSides) angles += std::atan(IsVertical(side) ? -sides[side].b : sides[side].b);
  return std::tan(angles / 4);
}

double ExpectedAspect(const DocumentSizeSettings& document) {
  const bool known = document.document_smaller_dim > 0 && document.document_larger_dim > 0;
  // The smaller dimension is on top, so 8.5 by 11 gives about 0.77.
  return known ? document.document_smaller_dim / document.document_larger_dim : kUnknownAspect;
}

Result<RectificationTarget> TargetForPage(const PageDetectSettings& settings, double aspect, const Tetragon& corners) {
  YELM_ASSIGN(const Point crossing, IntersectLinesThroughPoints(corners));
  return ComputeRectificationTarget(settings.auto_deskew ? TargetPlacement::kUpright : TargetPlacement::kKeepTurn,
                                    aspect, corners, CentreOf(corners), crossing);
}

}  // namespace yelm
