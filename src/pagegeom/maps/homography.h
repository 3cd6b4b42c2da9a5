#pragma once

#include <array>

#include "core/geometry.h"
#include "core/status.h"

namespace yelm {

// A projective map, row by row and at any scale: x' = (h0 x + h1 y + h2) / (h6 x + h7 y + h8), y' likewise.
using Homography = std::array<double, 9>;

// Makes every call name its direction: ComputeHomographyFromCorners({.from = photo, .to = rectified}).
struct CornerMatch {
  Tetragon from{};
  Tetragon to{};
};

// kDegenerate when the corners do not determine a finite map.
Result<Homography> ComputeHomographyFromCorners(const CornerMatch& corners);
// kDegenerate for a point that goes to infinity.
Result<Point> MapPointByHomography(const Homography& map, Point point);

}  // namespace yelm
