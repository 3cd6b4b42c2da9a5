// Distances, overlaps and axes of points, lines and boxes.
#pragma once

#include <cstdint>
#include <span>

#include "core/geometry.h"

namespace yelm {

double ComputePointDistance(Point a, Point b);
// Of `point` from the line through `from` and `to`: positive above a line that runs to the right. The plain distance
// from `from` when the two coincide.
double ComputeSignedPointLineDistance(Point from, Point to, Point point);
double ComputePointLineDistance(Point from, Point to, Point point);
// The x of `from` when the line is horizontal.
double GetLineXAtY(Point from, Point to, double y);

enum class Containment { kSecondInFirst, kFirstInSecond, kNeither };
// Equal rectangles give kSecondInFirst.
Containment TestRectangleContainment(const Rect& first, const Rect& second);
constexpr bool TestRectanglesOverlap(const Rect& a, const Rect& b) {
  return a.right >= b.left && a.left <= b.right && a.bottom >= b.top && a.top <= b.bottom;
}

struct IntervalOverlap {
  enum class Kind { kApart, kPartial, kContained };
  Kind kind = Kind::kApart;
  int length = 0;  // when apart: 0 for a shared end point, negative for a gap
};
IntervalOverlap ComputeIntervalOverlap(Span a, Span b);

struct PointBox {
  int count = 0;
  Rect box;
};
void AddPointToBox(PointBox& points, int x, int y);

struct PrincipalAxis {
  double degrees = 0;
  double moment_ratio = 1;  // 0 for points on a line, 1 for a round cloud
};
struct PointSums {
  int count = 0;
  double x = 0;
  double y = 0;
  double xx = 0;
  double yy = 0;
  double xy = 0;
};
PrincipalAxis PrincipalAxisOf(const PointSums& sums);
PrincipalAxis ComputePrincipalAxis(std::span<const PixelPoint> points);

// The resolution at which a page of the given size, in tenths of an inch, nearly fills the image.
int EstimateResolutionFromSize(Size image, int long_side, int short_side);

}  // namespace yelm
