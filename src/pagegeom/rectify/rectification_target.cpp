/*
 * Builds the rectangle that a page is to fill, from the mean lengths of its sides. The size is
 * first nudged towards a known aspect, then laid out upright or turned like the page, and finally
 * shifted onto the wanted centre. Scale and offset are applied later by a separate call, which
 * moves the corners and the page boundary together.
 */
#include "pagegeom/rectify/rectification_target.h"

#include <cmath>

#include "core/arithmetic.h"
#include "imaging/geometry/measures.h"
#include "imaging/geometry/tetragon.h"
#include "pagegeom/maps/move_points.h"
#include "pagegeom/rectify/corner_angles.h"

namespace yelm {
namespace {

// The largest difference between the two aspect ratios at which the measured one still gives way.
constexpr double kLargestAspectCorrection = 0.25;

Size Rounded(Point size) { return {RoundToInt(size.x), RoundToInt(size.y)}; }

// Keeps the area.
Point SnappedToAspect(Point size, double aspect) {
  const double present = std::min(size.x, size.y) / std::max(size.x, size.y);
  // An unknown aspect is negative and fails the first test; a page without any extent has no
  // present ratio and fails the second. Both keep their measured size.
  if (!(aspect > 0 && std::abs(aspect - present) <= kLargestAspectCorrection)) return size;
  // A size of 200 by 100 with aspect 0.72 has a present ratio of 0.5 and a stretch of 0.833, which
  // gives about 167 by 120.
  const double stretch = std::sqrt(present / aspect);
  return size.x < size.y ? Point{size.x / stretch, size.y * stretch} : Point{size.x * stretch, size.y / stretch};
}

// A rectangle's corners lie on a circle, and its proportions fix the angle between its diagonals.
Tetragon TurnedLikePage(Point size, const Tetragon& corners, Point diagonal_crossing) {
  const double page_angle = ComputeCornerAngle(diagonal_crossing, corners.top_left, corners.top_right);
  const double rectangle_angle = ComputeCornerAngle(size / 2, {0, 0}, {size.x, 0});
  double radius = 0;
  for (const Corner corner : kCorners) radius += ComputePointDistance(diagonal_crossing, corners.*corner) / 4;
  // The two diagonals turn against each other, so each takes half the difference: 100 degrees on
  // the page and 90 in the rectangle make a turn of 5.
  return PlaceCornersOnCircle(corners, diagonal_crossing, radius, (page_angle - rectangle_angle) / 2);
}

}  // namespace

RectificationTarget ComputeRectificationTarget(TargetPlacement placement, double aspect, const Tetragon& corners,
                                               Point centre, Point diagonal_crossing) {
  const Point size = SnappedToAspect(MeanSideLengths(corners), aspect);
  Tetragon target = placement == TargetPlacement::kUpright ? Tetragon{{0, 0}, {size.x, 0}, {0, size.y}, size}
                                                           : TurnedLikePage(size, corners, diagonal_crossing);
  // Both layouts are centred here, which overrides the position that the circle placement gave the
  // top-left corner.
  const Point shift = centre - CentreOf(target);
  OffsetTetragon(target, shift.x, shift.y);
  return {target, Rounded(size)};
}

Tetragon PlaceCornersOnCircle(const Tetragon& corners, Point centre, double radius, double turn_degrees) {
  const auto place = [&](Point corner, double degrees) {
    const double bearing = std::atan2(corner.y - centre.y, corner.x - centre.x) + degrees * kPi / 180;
    return centre + Point{std::cos(bearing), std::sin(bearing)} * radius;
  };
  Tetragon placed{place(corners.top_left, turn_degrees), place(corners.top_right, -turn_degrees),
                  place(corners.bottom_left, -turn_degrees), place(corners.bottom_right, turn_degrees)};
  // The turn and the new radius have moved the top-left corner, so the whole outline is shifted
  // back onto it.
  const Point shift = corners.top_left - placed.top_left;
  OffsetTetragon(placed, shift.x, shift.y);
  return placed;
}

void ScaleRectificationTarget(RectificationTarget& target, PageBoundary& boundary) {
  // Scale and offset keep their values afterwards, so a second call would apply them again.
  const auto place = [&](Point point) { return target.Placed(point); };
  MovePoints(target.target_corners, place);
  MovePoints(boundary, place);
  // Measured from the corners already moved, so the size includes the scale.
  target.size = Rounded(MeanSideLengths(target.target_corners));
}

}  // namespace yelm
