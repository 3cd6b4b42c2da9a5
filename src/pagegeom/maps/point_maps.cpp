/*
 * Moves points by writing a position as fractions between opposite sides and rebuilding it from
 * the same fractions between other sides. Towards the upright image the curves are taken out first
 * and the homography follows; towards the photo the homography comes first and the curves are put
 * back last. Failures of either step travel up as a Result, and for whole boundaries through
 * TryMovePoints.
 */
#include "pagegeom/maps/point_maps.h"

#include "imaging/geometry/linear_algebra.h"
#include "imaging/geometry/tetragon.h"
#include "pagegeom/maps/move_points.h"

namespace yelm {
namespace {

// A fraction of 0 gives `at_zero`, so callers pass the right or bottom side first to match
// SideFractions.
SideEquation Blend(const SideEquation& at_zero, const SideEquation& at_one, double fraction) {
  const auto mix = [&](double SideEquation::*term) { return (1 - fraction) * at_zero.*term + fraction * at_one.*term; };
  return {mix(&SideEquation::a), mix(&SideEquation::b), mix(&SideEquation::c)};
}

}  // namespace

Result<SideFractions> GetPointFractionsBetweenSides(const TetragonSides& sides, Point point) {
  const Point far{sides.right.At(point.y), sides.bottom.At(point.x)};
  const Point run = Point{sides.left.At(point.y), sides.top.At(point.x)} - far;
  // The sides meet in this row or column, and the division below would have no finite answer.
  if (run.x == 0 || run.y == 0) return kDegenerate;
  // With the left side at 10 and the right at 110, x = 35 gives (35 - 110) / (10 - 110) = 0.75.
  // Nothing is clamped: a point outside the page gets a fraction below 0 or above 1.
  return SideFractions{(point.x - far.x) / run.x, (point.y - far.y) / run.y};
}

Result<SideFractions> GetPointFractionsInTetragon(const Tetragon& corners, Point point) {
  return GetPointFractionsBetweenSides(ComputeSidesFromCorners(corners), point);
}

Point InterpolateTetragonPoint(const Tetragon& corners, SideFractions fractions) {
  const TetragonSides sides = ComputeSidesFromCorners(corners);
  const double left_slope = sides.left.b;
  const double top_slope = sides.top.b;
  // Intercept of a line parallel to the left side: through the top right corner at leftness 0, the
  // left side itself at 1. The y offset does the same with the top side and the bottom left
  // corner.
  const double x_offset = (corners.top_right.x - left_slope * corners.top_right.y) * (1 - fractions.leftness) +
                          sides.left.c * fractions.leftness;
  const double y_offset = (corners.bottom_left.y - top_slope * corners.bottom_left.x) * (1 - fractions.topness) +
                          sides.top.c * fractions.topness;
  // Solves x = left_slope * y + x_offset together with y = top_slope * x + y_offset.
  return Point{y_offset * left_slope + x_offset, x_offset * top_slope + y_offset} / (1 - top_slope * left_slope);
}

Result<Point> IntersectInterpolatedSides(const Tetragon& corners, SideFractions fractions) {
  const TetragonSides sides = ComputeSidesFromCorners(corners);
  const SideEquation vertical = Blend(sides.right, sides.left, fractions.leftness);
  const SideEquation horizontal = Blend(sides.bottom, sides.top, fractions.topness);
  // The blended sides x = b y + c and y = b x + c, rewritten as x - b y = c and y - b x = c. The
  // quadratic terms can be left out because these sides come from corners alone.
  const auto meeting = Solve2x2({1, -vertical.b, vertical.c}, {-horizontal.b, 1, horizontal.c});
  if (!meeting) return kDegenerate;
  return Point{(*meeting)[0], (*meeting)[1]};
}

Result<Point> IntersectInterpolatedCurves(const TetragonSides& sides, SideFractions fractions, Size image,
                                          Point guess) {
  return IntersectSideCurves(Blend(sides.right, sides.left, fractions.leftness),
                             Blend(sides.bottom, sides.top, fractions.topness), image, guess);
}

Result<PhotoToUprightMap> BuildPhotoToUprightMap(RectificationMode mode, const PhotographedPage& page,
                                                 const Tetragon& target) {
  YELM_ASSIGN(const Homography homography, ComputeHomographyFromCorners({.from = page.corners, .to = target}));
  return PhotoToUprightMap{mode, page, target, homography};
}

Result<Point> MapPointThroughSides(const PhotoToUprightMap& map, Point point) {
  // Runs in every mode, so even a map that changes nothing reports kDegenerate where opposite
  // sides meet.
  YELM_ASSIGN(const SideFractions fractions, GetPointFractionsBetweenSides(map.page.sides, point));
  if (!map.mode.perspective) return map.mode.curvature ? InterpolateTetragonPoint(map.target, fractions) : point;
  if (map.mode.curvature) {
    // Puts the point where it would lie if the sides were straight, since the homography was
    // fitted to the corners only and knows nothing of the bow.
    YELM_ASSIGN(point, IntersectInterpolatedSides(map.page.corners, fractions));
  }
  return MapPointByHomography(map.homography, point);
}

Status MapPageBoundaryPoints(const PhotoToUprightMap& map, PageBoundary& boundary) {
  return TryMovePoints(boundary, [&](Point point) { return MapPointThroughSides(map, point); });
}

Result<Point> MapPointThroughHomographyAndCurves(const UprightToPhotoMap& map, Point point) {
  YELM_ASSIGN(const Point straight, MapPointByHomography(map.homography, point));
  if (!map.curved) return straight;
  YELM_ASSIGN(const SideFractions fractions, GetPointFractionsBetweenSides(map.straight_sides, straight));
  // The straight position is a close starting point for finding where the curves cross.
  return IntersectInterpolatedCurves(map.curved_sides, fractions, map.photo, straight);
}

Status BendPageBoundaryPoints(const PhotographedPage& page, Size photo, PageBoundary& boundary) {
  return TryMovePoints(boundary, [&](Point point) -> Result<Point> {
    // The boundary was drawn with straight sides, so its fractions are taken between the corners'
    // straight sides and then replayed between the curved ones. A failure leaves the points before
    // it bent and the rest as they were.
    YELM_ASSIGN(const SideFractions fractions, GetPointFractionsInTetragon(page.corners, point));
    return IntersectInterpolatedCurves(page.sides, fractions, photo, CentreOf(page.corners));
  });
}

}  // namespace yelm
