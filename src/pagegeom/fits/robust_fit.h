// Least-squares fits that survive outliers. A seed peels off its worst point until the rest lie within the tolerance;
// the points peeled off make the next seed, and of up to nine seeds the best supported one wins, provided that it
// explains 30 percent of all points.
#pragma once

#include <array>
#include <span>

#include "core/geometry.h"
#include "core/status.h"

namespace yelm {

enum class ConstantTerm { kFitted, kNone };

// The indices of the first and the last point that a fit kept, and the number of such points.
struct Inliers {
  int first = 0;
  int last = 0;
  int count = 0;
};

// When nothing is found, the line and the parabola are level at the mean y; a refused line is all zero.
struct RobustLine {
  bool found = false;
  double slope = 0;
  double intercept = 0;
  Inliers inliers;

  double At(double x) const { return slope * x + intercept; }
};

struct RobustParabola {
  bool found = false;
  double a = 0;
  double b = 0;
  double c = 0;
  Inliers inliers;

  double At(double x) const { return a * x * x + b * x + c; }
};

// y as a function of x. Fewer than five points, or fewer than `minimum`, are refused.
RobustLine FitRobustLine(std::span<const PixelPoint> points, int minimum, double tolerance,
                         ConstantTerm term = ConstantTerm::kFitted);
RobustLine FitRobustLine(std::span<const Point> points, int minimum, double tolerance,
                         ConstantTerm term = ConstantTerm::kFitted);
// Ranks the seeds by the points they keep, not by all points near their line.
RobustLine FitRobustLineByKeptPoints(std::span<const PixelPoint> points, int minimum, double tolerance);
// A seed must keep more than `minimum` points. A seed whose equations are singular ends the fit with kDegenerate.
Result<RobustParabola> FitRobustParabola(std::span<const PixelPoint> points, int minimum, double tolerance);

struct HeightSample {
  HeightSample(double column, double row, double height) : x(column), y(row), z(height) {}

  double x;
  double y;
  double z;
};

// z = a x + b y + c. Without a good seed it still counts as found, level at the mean z.
struct RobustPlane {
  bool found = false;
  double a = 0;
  double b = 0;
  double c = 0;
  Inliers inliers;  // of the first seed, whichever won

  double At(double x, double y) const { return a * x + b * y + c; }
};

// The coefficients of x^2, x y, y^2, x, y and 1.
using QuadraticSurface = std::array<double, 6>;
constexpr double SurfaceAt(const QuadraticSurface& surface, double x, double y) {
  return surface[0] * x * x + surface[1] * x * y + surface[2] * y * y + surface[3] * x + surface[4] * y + surface[5];
}

struct RobustSurface {
  bool found = false;
  QuadraticSurface coefficients{};
  Inliers inliers;  // of the first seed, whichever won
  int best_count = 0;
};

// A seed must keep `minimum` points. Fewer than three points, or a minimum below three, are refused.
RobustPlane FitRobustPlane(std::span<const HeightSample> samples, int minimum, double tolerance,
                           ConstantTerm term = ConstantTerm::kFitted);
// kDegenerate without a good seed.
Result<RobustSurface> FitRobustQuadraticSurface(std::span<const HeightSample> samples, int minimum, double tolerance);

}  // namespace yelm
