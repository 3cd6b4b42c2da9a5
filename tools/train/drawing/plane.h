#pragma once

#include <vector>

#include "core/image.h"
#include "drawing/outline.h"

namespace yelm::train {

// An image of real numbers: for print, the share of each pixel that ink covers.
struct Plane {
  explicit Plane(Size plane_size) : size(plane_size), values(static_cast<size_t>(size.width) * size.height) {}

  float* row(int y) { return &values[static_cast<size_t>(y) * size.width]; }
  const float* row(int y) const { return &values[static_cast<size_t>(y) * size.width]; }

  Size size;
  std::vector<float> values;
};

// The outline, in pixels, must lie at least one pixel inside the plane.
Plane Rasterize(const Outline& outline, Size size);
// With a Gaussian; beyond the edges the plane counts as 0.
void Blur(Plane& plane, double sigma);
// Hills and valleys between -1 and 1 that are about `grain` pixels wide.
Plane SmoothNoise(Size size, double grain, Random& random);
// Black from `level` up.
Image Threshold(const Plane& plane, double level);

}  // namespace yelm::train
