/*
 * Computes the projective map that takes four corners to four others, and applies such a map to a
 * point. Each corner pair gives two linear equations in the nine entries of the map; the solution
 * is the right singular vector for the smallest singular value of their normal matrix. The corners
 * are scaled down beforehand and the scales are undone in the result.
 */
#include "pagegeom/maps/homography.h"

#include <cmath>

#include "pagegeom/fits/singular_values.h"

namespace yelm {
namespace {

constexpr int kUnknowns = 9;
constexpr double kLeastWeight = 1e-7;

// The largest x and the largest y, by which the corners are brought near 1 so that the equations are well conditioned.
Point ScalesOf(const Tetragon& outline) {
  // Starting from zero means an outline with no positive x or no positive y yields a zero scale,
  // which the caller must refuse before dividing.
  Point scales{};
  for (const Corner corner : kCorners) {
    scales = {std::max(scales.x, (outline.*corner).x), std::max(scales.y, (outline.*corner).y)};
  }
  return scales;
}

SquareMatrix NormalMatrix(const CornerMatch& corners, Point from_scale, Point to_scale) {
  SquareMatrix normal(kUnknowns);
  for (const Corner corner : kCorners) {
    const double u = (corners.from.*corner).x / from_scale.x;
    const double v = (corners.from.*corner).y / from_scale.y;
    const double x = (corners.to.*corner).x / to_scale.x;
    const double y = (corners.to.*corner).y / to_scale.y;
    // These are x (g u + h v + i) = a u + b v + c and its counterpart for y, with all terms moved
    // to one side.
    for (const Homography& equation :
         {Homography{u, v, 1, 0, 0, 0, -x * u, -x * v, -x}, Homography{0, 0, 0, u, v, 1, -y * u, -y * v, -y}}) {
      for (int row = 0; row < kUnknowns; ++row) {
        for (int column = 0; column < kUnknowns; ++column) normal[row][column] += equation[row] * equation[column];
      }
    }
  }
  return normal;
}

}  // namespace

Result<Homography> ComputeHomographyFromCorners(const CornerMatch& corners) {
  const Point from_scale = ScalesOf(corners.from);
  const Point to_scale = ScalesOf(corners.to);
  if (from_scale.x == 0 || from_scale.y == 0 || to_scale.x == 0 || to_scale.y == 0) return kDegenerate;
  YELM_ASSIGN(const SingularValues singular, DecomposeSingularValues(NormalMatrix(corners, from_scale, to_scale)));
  // The values come unsorted, so the smallest has to be searched for; its index also selects the
  // column of the vectors.
  const auto smallest = std::min_element(singular.values.begin(), singular.values.end()) - singular.values.begin();

  const double row_scales[] = {to_scale.x, to_scale.y, 1};
  const double column_scales[] = {from_scale.x, from_scale.y, 1};
  Homography map{};
  for (int i = 0; i < kUnknowns; ++i) {
    // Entry 5 is in row 1 and column 2, so it is multiplied by the target's y scale and divided by
    // 1. The map's overall factor and sign remain arbitrary.
    map[i] = singular.right_vectors[i][smallest] * row_scales[i / 3] / column_scales[i % 3];
    if (!std::isfinite(map[i])) return kDegenerate;
  }
  return map;
}

Result<Point> MapPointByHomography(const Homography& map, Point point) {
  const double weight = map[6] * point.x + map[7] * point.y + map[8];
  // The sign of the weight carries no meaning, hence the magnitude. Near zero the point maps
  // towards infinity, and the negated test catches NaN as well.
  if (!(std::abs(weight) > kLeastWeight)) return kDegenerate;
  return Point{map[0] * point.x + map[1] * point.y + map[2], map[3] * point.x + map[4] * point.y + map[5]} / weight;
}

}  // namespace yelm
