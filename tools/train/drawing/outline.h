// Shapes as filled polygons, y growing downwards. Glyphs are measured in ems.
#pragma once

#include <span>
#include <vector>

#include "core/geometry.h"
#include "core/random.h"

namespace yelm::train {

using Path = std::vector<Point>;

struct Extent {
  Point low{};
  Point high{};

  double width() const { return high.x - low.x; }
  double height() const { return high.y - low.y; }
};

struct Outline {
  std::vector<Path> contours;  // holes run the other way round

  bool empty() const { return contours.empty(); }
  Extent Measure() const;
  void Add(const Outline& other, Point offset = {});
  // The trace of a round pen.
  void AddStroke(const Path& path, double pen_width);

  template <typename Move>
  void Transform(Move move) {
    for (Path& contour : contours) {
      for (Point& point : contour) point = move(point);
    }
  }
};

// Continues a path with a quadratic curve.
void AppendCurve(Path& path, Point control, Point end);
// Rounds every corner, over at most `radius` of its two edges. The ends of an open path stay.
Path Rounded(const Path& corners, double radius, bool closed);
Point Rotated(Point point, double radians);
// Bends the shape smoothly, by up to `reach`, as no two strokes of a hand are alike.
void Wobble(Outline& outline, double reach, Random& random);

}  // namespace yelm::train
