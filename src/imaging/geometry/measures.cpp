/*
 * Computes distances, overlaps and axes from the values passed in and keeps no state of its own.
 * The unsigned line distance is the signed one without its sign. For an axis, ComputePrincipalAxis
 * reduces the points to running sums and PrincipalAxisOf works from those alone, so sums gathered
 * elsewhere give the same kind of result.
 */
#include "imaging/geometry/measures.h"

#include <cmath>

#include "core/arithmetic.h"

namespace yelm {

double ComputePointDistance(Point a, Point b) { return std::sqrt(Square(b.x - a.x) + Square(b.y - a.y)); }

// With y growing downwards, the line from (0, 0) to (10, 0) and the point (3, -2) give 20 / 10 =
// 2. Swapping the two ends flips the sign.
double ComputeSignedPointLineDistance(Point from, Point to, Point point) {
  if (from == to) return ComputePointDistance(from, point);
  return ((to.y - from.y) * point.x - (to.x - from.x) * point.y + from.y * to.x - from.x * to.y) /
         ComputePointDistance(from, to);
}

double ComputePointLineDistance(Point from, Point to, Point point) {
  return std::abs(ComputeSignedPointLineDistance(from, to, point));
}

double GetLineXAtY(Point from, Point to, double y) {
  return from.y == to.y ? from.x : (to.x - from.x) * (y - from.y) / (to.y - from.y) + from.x;
}

Containment TestRectangleContainment(const Rect& first, const Rect& second) {
  if (first.Contains(second)) return Containment::kSecondInFirst;
  return second.Contains(first) ? Containment::kFirstInSecond : Containment::kNeither;
}

// {0, 5} and {3, 9} share 5 - 3 + 1 = 3 positions. {0, 5} and {5, 9} are apart with length 0, {0,
// 5} and {8, 9} with -3.
IntervalOverlap ComputeIntervalOverlap(Span a, Span b) {
  using enum IntervalOverlap::Kind;
  if (a.first > b.first) std::swap(a, b);
  if (a.last >= b.last) return {kContained, b.length()};
  if (a.last > b.first) return {kPartial, a.last - b.first + 1};
  return {kApart, a.last - b.first};
}

void AddPointToBox(PointBox& points, int x, int y) {
  const Rect point{x, y, x, y};
  // Until the first point arrives the box means nothing, so that point replaces it.
  points.box = points.count++ == 0 ? point : points.box.UnitedWith(point);
}

PrincipalAxis ComputePrincipalAxis(std::span<const PixelPoint> points) {
  PointSums sums{.count = static_cast<int>(points.size())};
  for (const PixelPoint pixel : points) {
    const Point point = ToPoint(pixel);
    sums.x += point.x;
    sums.y += point.y;
    sums.xx += point.x * point.x;
    sums.yy += point.y * point.y;
    sums.xy += point.x * point.y;
  }
  return PrincipalAxisOf(sums);
}

PrincipalAxis PrincipalAxisOf(const PointSums& sums) {
  if (sums.count <= 0) return {};
  // Second moments about the mean, still multiplied by the count. The points (0, 0) and (2, 2)
  // give 2 for all three, hence 45 degrees and a ratio of 0.
  const double xx = sums.xx - sums.x * sums.x / sums.count;
  const double yy = sums.yy - sums.y * sums.y / sums.count;
  const double xy = sums.xy - sums.x * sums.y / sums.count;

  const double angle = std::atan2(2 * xy, xx - yy) / 2;
  const double sine = std::sin(angle);
  const double cosine = std::cos(angle);
  const double along = Square(cosine) * xx + Square(sine) * yy + 2 * sine * cosine * xy;
  const double across = Square(cosine) * yy + Square(sine) * xx - 2 * sine * cosine * xy;
  const auto [smaller, larger] = std::minmax(along, across);
  // A single point has no extent, and gives 90 degrees and a ratio of 1 instead of dividing 0 by
  // 0.
  return {.degrees = angle * 180 / kPi + (along > across ? 0 : 90),
          .moment_ratio = smaller < 0 || larger == 0 ? 1 : smaller / larger};
}

int EstimateResolutionFromSize(Size image, int long_side, int short_side) {
  const auto [shorter, longer] = std::minmax(image.width, image.height);
  const int margin = std::min(shorter / 20, 100);
  // The smaller estimate wins, so that the page fits in both directions.
  return std::min(MulDiv(longer - margin, 10, long_side), MulDiv(shorter - margin, 10, short_side));
}

}  // namespace yelm
