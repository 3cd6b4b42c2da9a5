/*
 * Fills outlines with exact edge coverage and processes the resulting planes. Rasterize first lets
 * AddEdge store differences between neighbouring pixels, then sums them in place into coverage.
 * Blurring, noise and thresholding work on the finished values.
 */
#include "drawing/plane.h"

#include <cmath>
#include <numeric>

#include "core/arithmetic.h"
#include "core/containers.h"

namespace yelm::train {
namespace {

// Notes by how much an edge changes the coverage from each pixel to the next.
void AddEdge(Plane& changes, Point from, Point to) {
  // A horizontal edge changes nothing from left to right, and its slope would divide by zero.
  if (from.y == to.y) return;
  const double sign = from.y < to.y ? 1 : -1;
  if (sign < 0) std::swap(from, to);
  const double slope = (to.x - from.x) / (to.y - from.y);
  for (int y = static_cast<int>(from.y); y < to.y; ++y) {
    const double top = std::max<double>(y, from.y);
    const double bottom = std::min<double>(y + 1, to.y);
    const double enters = from.x + slope * (top - from.y);
    const double leaves = from.x + slope * (bottom - from.y);
    const double left = std::min(enters, leaves);
    // The tiny extra width keeps the division below defined for vertical edges.
    const double right = std::max(enters, leaves) + 1e-6;
    const double rise = sign * (bottom - top) / (right - left);
    for (int x = static_cast<int>(left); x < right; ++x) {
      const double start = std::max<double>(x, left);
      const double end = std::min<double>(x + 1, right);
      const double uncovered = (start + end) / 2 - x;
      // Splits the change by where the edge crosses the pixel. A vertical edge at x = 2.25 through
      // a whole row adds 0.75 to pixel 2 and 0.25 to pixel 3, so the running sum reads 0.75, then
      // 1. Writing to x + 1 is one reason for the margin.
      changes.row(y)[x] += static_cast<float>(rise * (end - start) * (1 - uncovered));
      changes.row(y)[x + 1] += static_cast<float>(rise * (end - start) * uncovered);
    }
  }
}

// Neighbours lie `step` values apart. Rows run into each other, which the blank margin of a drawing makes harmless.
std::vector<float> Convolved(const std::vector<float>& values, const std::vector<float>& kernel, int step) {
  std::vector<float> result(values.size());
  for (int tap = 0; tap < Count(kernel); ++tap) {
    const int offset = (tap - Count(kernel) / 2) * step;
    // The bounds keep i + offset inside the values; what lies beyond adds nothing.
    const int end = Count(values) - std::max(0, offset);
    const float weight = kernel[tap];
    for (int i = std::max(0, -offset); i < end; ++i) result[i] += weight * values[i + offset];
  }
  return result;
}

}  // namespace

Plane Rasterize(const Outline& outline, Size size) {
  Plane plane(size);
  for (const Path& contour : outline.contours) {
    for (int i = 0; i < Count(contour); ++i) AddEdge(plane, contour[i], contour[(i + 1) % Count(contour)]);
  }
  // Not reset between rows, because the edges of closed contours cancel by the end of each row, up
  // to rounding. The absolute value accepts either direction, and the minimum caps overlaps: a
  // winding of 2 is still full ink.
  float winding = 0;
  for (float& value : plane.values) value = std::min(1.0F, std::abs(winding += value));
  return plane;
}

void Blur(Plane& plane, double sigma) {
  // A sigma of 1 gives a reach of 3 and so 7 weights. Sigma must be above 0.
  const int reach = static_cast<int>(2.5 * sigma) + 1;
  std::vector<float> kernel;
  for (int i = -reach; i <= reach; ++i) kernel.push_back(static_cast<float>(std::exp(-Square(i / sigma) / 2)));
  const float sum = std::accumulate(kernel.begin(), kernel.end(), 0.0F);
  for (float& weight : kernel) weight /= sum;
  // A Gaussian separates into a pass along the rows and one down the columns, where neighbours lie
  // a width apart.
  plane.values = Convolved(Convolved(plane.values, kernel, 1), kernel, plane.size.width);
}

Plane SmoothNoise(Size size, double grain, Random& random) {
  // Three spare knots cover the rounding down, the phase and the right-hand neighbour. For 100
  // pixels and a grain of 10 there are 13 knots, and the last position, below 10.9, reads knots 10
  // and 11.
  Plane knots({static_cast<int>(size.width / grain) + 3, static_cast<int>(size.height / grain) + 3});
  for (float& value : knots.values) value = static_cast<float>(random.Uniform(-1, 1));
  const auto between = [](const float* values, int step, double position) {
    const int knot = static_cast<int>(position);
    return static_cast<float>(values[knot * step] +
                              (values[(knot + 1) * step] - values[knot * step]) * (position - knot));
  };
  Plane noise(size);
  const double pitch = 1 / grain;
  const Point phase{random.Uniform(0, 1), random.Uniform(0, 1)};
  std::vector<float> line(knots.size.width);
  for (int y = 0; y < size.height; ++y) {
    // Interpolates down the columns of knots once per row; the pixels then interpolate along this
    // line.
    for (int k = 0; k < Count(line); ++k) line[k] = between(knots.row(0) + k, Count(line), phase.y + y * pitch);
    for (int x = 0; x < size.width; ++x) noise.row(y)[x] = between(line.data(), 1, phase.x + x * pitch);
  }
  return noise;
}

Image Threshold(const Plane& plane, double level) {
  Image image(plane.size, PixelFormat::kBitonal, {200, 200}, kWhite);
  for (int y = 0; y < image.height(); ++y) {
    uint8_t* row = image.row(y);
    // The image starts white and each pixel is visited once, so flipping its bit makes it black.
    for (int x = 0; x < image.width(); ++x) row[x >> 3] ^= plane.row(y)[x] >= level ? PixelBit(x) : 0;
  }
  return image;
}

}  // namespace yelm::train
