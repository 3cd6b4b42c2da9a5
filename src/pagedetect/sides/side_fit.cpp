/*
 * Fits a line to the points of one side, then a parabola to those near that line, and measures how
 * far along the side the points near a curve reach. All of it works in coordinates along and
 * across the side, so the same code serves upright and level sides. A side without a fit can be
 * laid on the image's border instead.
 */
#include "pagedetect/sides/side_fit.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "pagedetect/side_frame.h"
#include "pagegeom/fits/robust_fit.h"

namespace yelm {
namespace {

constexpr int kFewestInliers = 5;

bool IsNearCurve(Side side, const EdgePoint& point, const SideEquation& curve, double tolerance) {
  return std::abs(curve.At(Along(side, point)) - Across(side, point)) <= tolerance;
}

// As (along, across), the order in which the robust fits take them.
Vector<PixelPoint> CollectSidePointsInBox(const SidePoints& side, const SideEquation& near = {},
                                          double tolerance = HUGE_VAL) {
  const Rect& box = side.box;
  Vector<PixelPoint> collected;
  for (const EdgePoint& point : side.points) {
    const bool in_box = point.x > box.left && point.x < box.right && point.y > box.top && point.y < box.bottom;
    if (point.label >= kEdgeRegular && in_box && IsNearCurve(side.side, point, near, tolerance)) {
      collected.push_back({TruncToInt(Along(side.side, point)), TruncToInt(Across(side.side, point))});
    }
  }
  return collected;
}

// A quarter of the points, but no fewer than five: 40 points need 10 inliers, and 12 need 5.
int LeastInliers(const Vector<PixelPoint>& points) { return std::max(Count(points) / 4, kFewestInliers); }

}  // namespace

// The result only views the boundary's list, which must not be resized while the view is in use.
SidePoints PointsOfSide(const PageBoundary& boundary, Side side, Size image) {
  return {side, boundary.sides[side], {4, 2, image.width - 4, image.height - 2}};
}

bool FitSideLine(const SidePoints& side, double tolerance, SideEquation& line) {
  const Vector<PixelPoint> points = CollectSidePointsInBox(side);
  const RobustLine fit = FitRobustLine(points, LeastInliers(points), tolerance);
  line.b = fit.slope;
  line.c = fit.intercept;
  return fit.found;
}

Result<bool> FitSideParabola(const SidePoints& side, SideEquation line, const ParabolaSearch& search,
                             SideEquation& curve) {
  // Without curvature, the selection below goes by the distance from the straight line.
  line.a = 0;
  const Vector<PixelPoint> points = CollectSidePointsInBox(side, line, search.selection_tolerance);
  YELM_ASSIGN(const RobustParabola fit, FitRobustParabola(points, LeastInliers(points), search.fit_tolerance));
  const double length = static_cast<double>(search.corners.last) - search.corners.first;
  // The checks before this one guard the indexing and the division. Only the outermost inliers
  // matter, not gaps between them: with corners at 100 and 1100, inliers from 200 to 870 cover
  // 0.67, enough for the default of 0.65.
  const bool curved = fit.found && length >= 1 &&
                      (points[fit.inliers.last].x - points[fit.inliers.first].x) / length >= search.least_coverage;
  curve = curved ? SideEquation{fit.a, fit.b, fit.c, curve.c_crop} : SideEquation{0, line.b, line.c, curve.c_crop};
  return curved;
}

Span GetSideExtent(Side side, std::span<const EdgePoint> points, const SideEquation& curve, double tolerance) {
  // Halved limits let a caller subtract the ends of an empty span without overflow.
  Span extent = {INT_MAX / 2, INT_MIN / 2};
  for (const EdgePoint& point : points) {
    if (point.label < kEdgeRegular || !IsNearCurve(side, point, curve, tolerance)) continue;
    // Rounding half a pixel outwards covers the whole point: one at 10.2 gives 10 to 11.
    extent.first = std::min(extent.first, RoundToInt(Along(side, point) - 0.5));
    extent.last = std::max(extent.last, RoundToInt(Along(side, point) + 0.5));
  }
  return extent;
}

void ReplaceMissingSidesByBorders(Size image, const PerSide<bool>& found, TetragonSides& sides) {
  for (const Side side : kSides) {
    const double border = EndAt(side, SpanAcross(side, BoundsOf(image)));
    if (!found[side]) sides[side] = {0, 0, border, sides[side].c_crop};
  }
}

}  // namespace yelm
