/*
 * Does the geometry on contours: measuring, joining, stroking, rounding and bending. Strokes and
 * curves are turned into straight pieces here, so that Rasterize has only polygons to fill.
 * Contours may overlap as long as they run the same way round.
 */
#include "drawing/outline.h"

#include <cmath>

#include "chance.h"
#include "core/arithmetic.h"

namespace yelm::train {

Extent Outline::Measure() const {
  if (empty()) return {};
  // Starts from a real point, since starting from zeros would draw the origin into the box. The
  // first contour must therefore have a point.
  Extent extent{contours[0][0], contours[0][0]};
  for (const Path& contour : contours) {
    for (const Point point : contour) {
      extent.low = {std::min(extent.low.x, point.x), std::min(extent.low.y, point.y)};
      extent.high = {std::max(extent.high.x, point.x), std::max(extent.high.y, point.y)};
    }
  }
  return extent;
}

// The other outline must not be this one, whose contours grow during the loop.
void Outline::Add(const Outline& other, Point offset) {
  for (const Path& contour : other.contours) {
    for (Point& point : contours.emplace_back(contour)) point = point + offset;
  }
}

void Outline::AddStroke(const Path& path, double pen_width) {
  constexpr Point kHalfCircle[] = {{0, -1}, {0.7071, -0.7071}, {1, 0}, {0.7071, 0.7071}, {0, 1}};
  for (int i = 1; i < Count(path); ++i) {
    const Point step = path[i] - path[i - 1];
    const double length = std::hypot(step.x, step.y);
    // A step of no length has no direction and would divide by zero.
    if (length == 0) continue;
    const Point along = step * (pen_width / 2 / length);
    const Point across{-along.y, along.x};
    Path& capsule = contours.emplace_back();
    // Two half circles joined by straight sides. For a step from (0, 0) to (1, 0) and a pen of 0.2
    // it runs from (1, -0.1) by (1.1, 0) and (1, 0.1) to (0, 0.1), and back by (-0.1, 0). It turns
    // the same way for every direction of the step, so overlapping capsules never cancel.
    for (const Point rim : kHalfCircle) capsule.push_back(path[i] + along * rim.x + across * rim.y);
    for (const Point rim : kHalfCircle) capsule.push_back(path[i - 1] - along * rim.x - across * rim.y);
  }
}

void AppendCurve(Path& path, Point control, Point end) {
  constexpr int kPieces = 4;
  // A copy, because push_back changes back(). The path must not be empty.
  const Point start = path.back();
  for (int i = 1; i <= kPieces; ++i) {
    const double t = static_cast<double>(i) / kPieces;
    path.push_back(start * Square(1 - t) + control * (2 * t * (1 - t)) + end * Square(t));
  }
}

Path Rounded(const Path& corners, double radius, bool closed) {
  const int count = Count(corners);
  Path path;
  for (int i = 0; i < count; ++i) {
    const Point corner = corners[i];
    const auto towards = [&](int neighbour) {
      const Point edge = corners[(neighbour + count) % count] - corner;
      // Half an edge at most, so the curves at its two ends cannot overlap: with a radius of 4.6,
      // an edge of 2 is cut at 1.
      return corner + edge * std::min(0.5, radius / std::hypot(edge.x, edge.y));
    };
    if (!closed && (i == 0 || i == count - 1)) {
      path.push_back(corner);
    } else {
      path.push_back(towards(i - 1));
      AppendCurve(path, corner, towards(i + 1));
    }
  }
  return path;
}

Point Rotated(Point point, double radians) {
  const double cosine = std::cos(radians);
  const double sine = std::sin(radians);
  return {point.x * cosine - point.y * sine, point.x * sine + point.y * cosine};
}

void Wobble(Outline& outline, double reach, Random& random) {
  for (int wave = 0; wave < 2; ++wave) {
    const Point frequency{Around(random, 12), Around(random, 12)};  // radians an em
    const Point push{Around(random, reach), Around(random, reach)};
    const double phase = random.Uniform(0, 2 * kPi);
    outline.Transform([&](Point p) { return p + push * std::sin(frequency.x * p.x + frequency.y * p.y + phase); });
  }
}

}  // namespace yelm::train
