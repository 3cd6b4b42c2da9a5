// How far an outline is from being a rectangle. Angles are degrees.
#pragma once

#include <array>

#include "core/geometry.h"

namespace yelm {

// Between the rays from `vertex` to the two points; 0 when one of them has no length.
double ComputeCornerAngle(Point vertex, Point first, Point second);
// In the order of the corners.
std::array<double, 4> ComputeCornerAngles(const Tetragon& corners);
// A quarter of the root of the summed squared deviations from 90.
double ComputeRightAngleError(const Tetragon& corners);
double GetMaxCornerAngleDeviation(const Tetragon& corners);

// The mean lengths of opposite sides: the width as x and the height as y.
Point MeanSideLengths(const Tetragon& corners);

struct AffineFit {
  Tetragon corners{};       // where the map takes the first outline
  double angle_spread = 0;  // their largest angle less their smallest
};
// The affine map that takes the corners of `from` closest to those of `to`.
AffineFit FitAffineMapToCorners(const Tetragon& from, const Tetragon& to);

}  // namespace yelm
