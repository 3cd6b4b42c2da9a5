/*
 * Measures how far a four-cornered outline is from a rectangle, and fits one outline onto another.
 * The four corner angles are computed in one place, and the error, the largest deviation and the
 * fit's angle spread all derive from them. Nothing is kept between calls.
 */
#include "pagegeom/rectify/corner_angles.h"

#include <cmath>

#include "core/arithmetic.h"
#include "imaging/geometry/linear_algebra.h"
#include "imaging/geometry/measures.h"
#include "imaging/geometry/tetragon.h"

namespace yelm {

double ComputeCornerAngle(Point vertex, Point first, Point second) {
  const double lengths = ComputePointDistance(vertex, first) * ComputePointDistance(vertex, second);
  // Written as a negation so that a length that is not a number also gives 0, and the division
  // below never sees a zero.
  if (!(lengths > 0)) return 0;
  const double dot = (first.x - vertex.x) * (second.x - vertex.x) + (first.y - vertex.y) * (second.y - vertex.y);
  // Rounding can push the quotient of nearly parallel rays just past 1, where acos has no value.
  return std::acos(std::clamp(dot / lengths, -1.0, 1.0)) * 180 / kPi;
}

std::array<double, 4> ComputeCornerAngles(const Tetragon& corners) {
  // The names bind by position, so they depend on the order in which Tetragon declares its
  // corners.
  const auto& [top_left, top_right, bottom_left, bottom_right] = corners;
  return {ComputeCornerAngle(top_left, top_right, bottom_left), ComputeCornerAngle(top_right, bottom_right, top_left),
          ComputeCornerAngle(bottom_left, bottom_right, top_left),
          ComputeCornerAngle(bottom_right, top_right, bottom_left)};
}

double ComputeRightAngleError(const Tetragon& corners) {
  double squares = 0;
  for (const double angle : ComputeCornerAngles(corners)) squares += Square(angle - 90);
  // Four corners that are each 4 degrees off give 0.25 * sqrt(64) = 2.
  return 0.25 * std::sqrt(squares);
}

double GetMaxCornerAngleDeviation(const Tetragon& corners) {
  double largest = 0;
  for (const double angle : ComputeCornerAngles(corners)) largest = std::max(largest, std::abs(angle - 90));
  return largest;
}

Point MeanSideLengths(const Tetragon& corners) {
  const auto length = [&](Side side) {
    const Segment ends = SideOf(corners, side);
    return ComputePointDistance(ends.from, ends.to);
  };
  return Point{length(Side::kTop) + length(Side::kBottom), length(Side::kLeft) + length(Side::kRight)} / 2;
}

AffineFit FitAffineMapToCorners(const Tetragon& from, const Tetragon& to) {
  AffineFit fit;
  for (double Point::*coordinate : {&Point::x, &Point::y}) {
    // Least squares: each coordinate has its own three unknowns, and the normal equations are
    // summed over the four corners.
    Rows3x3 products{};
    Triple right_side{};
    for (const Corner corner : kCorners) {
      const Triple terms{(from.*corner).x, (from.*corner).y, 1};
      for (int i = 0; i < 9; ++i) products[i / 3][i % 3] += terms[i / 3] * terms[i % 3];
      for (int i = 0; i < 3; ++i) right_side[i] += terms[i] * (to.*corner).*coordinate;
    }
    // Both coordinates share the same products, so an unsolvable system puts all corners on the
    // origin, and the spread becomes 0.
    const auto [per_x, per_y, offset] = Solve3x3(products, right_side).value_or(Triple{});
    for (const Corner corner : kCorners) {
      (fit.corners.*corner).*coordinate = per_x * (from.*corner).x + per_y * (from.*corner).y + offset;
    }
  }
  const auto [smallest, largest] = std::ranges::minmax(ComputeCornerAngles(fit.corners));
  fit.angle_spread = largest - smallest;
  return fit;
}

}  // namespace yelm
