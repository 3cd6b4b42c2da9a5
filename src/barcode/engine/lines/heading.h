// The engine works the same way in all four reading directions. A "position" numbers the scan lines (y for rows, x
// for columns), and a "depth" is the image coordinate along them.
#pragma once

#include <cmath>

#include "core/arithmetic.h"
#include "core/geometry.h"

namespace yelm::engine {

enum class Heading { kRight, kDown, kLeft, kUp };

constexpr bool ScansRows(Heading heading) { return heading == Heading::kRight || heading == Heading::kLeft; }
// 1 when the depth grows in reading direction, else -1.
constexpr int SignOf(Heading heading) { return heading == Heading::kRight || heading == Heading::kDown ? 1 : -1; }

constexpr auto PositionOf(Heading heading, auto point) { return ScansRows(heading) ? point.y : point.x; }
constexpr auto DepthOf(Heading heading, auto point) { return ScansRows(heading) ? point.x : point.y; }
constexpr Point PointAt(Heading heading, double position, double depth) {
  return ScansRows(heading) ? Point{depth, position} : Point{position, depth};
}

// Truncates. Fitted lines can lead anywhere, so the result is held to what is safe to compute with.
constexpr int ToCoordinate(double value) {
  constexpr int kFarOutside = 1'000'000;
  return value < kFarOutside ? static_cast<int>(std::max<double>(value, -kFarOutside)) : kFarOutside;
}
constexpr PixelPoint ToPixel(Point point) { return {ToCoordinate(point.x), ToCoordinate(point.y)}; }
constexpr PixelPoint NearestPixel(Point point) { return ToPixel(point + Point{0.5, 0.5}); }

struct StraightLine {
  double slope = 0;
  double intercept = 0;

  constexpr double At(double position) const { return slope * position + intercept; }
};

}  // namespace yelm::engine
