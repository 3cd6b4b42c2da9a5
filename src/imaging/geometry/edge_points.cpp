/*
 * Keeps the means from which lines and parabolas are fitted, and finds the point that fits worst.
 * A label selects the points of a fit: the means are summed once over them, and a caller can then
 * alternate between finding the worst point and removing it, which updates the means without
 * another pass. A removed point gets the next label, so later searches for the old one pass it by.
 */
#include "imaging/geometry/edge_points.h"

#include <cmath>

#include "core/containers.h"

namespace yelm {
namespace {

// Hands `visit` each mean together with what the point contributes to it.
void ForEachMean(LineMoments& means, const EdgePoint& point, auto visit) {
  visit(means.x, point.x);
  visit(means.y, point.y);
  visit(means.xy, point.x * point.y);
  visit(means.xx, point.x * point.x);
  visit(means.yy, point.y * point.y);
}

// The visiting order is free, but each mean must be paired with the same term when points are
// summed and when one is removed.
void ForEachMean(ParabolaMoments& means, const EdgePoint& point, auto visit) {
  const double xx = point.x * point.x;
  visit(means.x, point.x);
  visit(means.xx, xx);
  visit(means.xxx, xx * point.x);
  visit(means.xxxx, xx * xx);
  visit(means.y, point.y);
  visit(means.xy, point.x * point.y);
  visit(means.xxy, xx * point.y);
}

template <typename Moments>
Moments SumMoments(std::span<const EdgePoint> points, int label) {
  Moments moments;
  for (const EdgePoint& point : points) {
    if (point.label != label) continue;
    ForEachMean(moments, point, [](double& sum, double term) { sum += term; });
    ++moments.count;
  }
  // The second visit only divides the sums, so a default point serves and its terms are ignored.
  // With no matching point the count and all means stay 0.
  if (moments.count > 0) ForEachMean(moments, {}, [&](double& sum, double /*term*/) { sum /= moments.count; });
  return moments;
}

// The point must be one of those in the means. Taking a term of 6 from a mean of 4 over three
// points gives (3 * 4 - 6) / 2 = 3. Removing the last point leaves the means as they were, with a
// count of 0.
void RemovePoint(EdgePoint& point, auto& moments) {
  const int count = moments.count--;
  if (count > 1) {
    ForEachMean(moments, point, [&](double& mean, double term) { mean = (count * mean - term) / (count - 1); });
  }
  ++point.label;
}

std::optional<Residual> FindWorst(std::span<const EdgePoint> points, int label, double tolerance, auto residual_of) {
  std::optional<Residual> worst;
  for (int i = 0; i < Count(points); ++i) {
    if (points[i].label != label) continue;
    const double distance = std::abs(residual_of(points[i]));
    // The strict comparison keeps the earliest of equally distant points, and a residual that is
    // not a number is never chosen.
    if (distance > tolerance && distance > (worst ? worst->distance : 0)) worst = Residual{i, distance};
  }
  return worst;
}

}  // namespace

LineMoments SumLineMoments(std::span<const EdgePoint> points, int label) {
  return SumMoments<LineMoments>(points, label);
}

ParabolaMoments SumParabolaMoments(std::span<const EdgePoint> points, int label) {
  return SumMoments<ParabolaMoments>(points, label);
}

void RemovePointFromLineSums(EdgePoint& point, LineMoments& moments) { RemovePoint(point, moments); }

void RemovePointFromParabolaSums(EdgePoint& point, ParabolaMoments& moments) { RemovePoint(point, moments); }

// The distance is measured along x, not at right angles to the line. For slope 0.5 and offset 10
// the point (7, 4) gives 2 - 10 + 7 = -1, a distance of 1.
std::optional<Residual> FindWorstLineResidual(std::span<const EdgePoint> points, int label, double slope, double offset,
                                              double tolerance) {
  return FindWorst(points, label, tolerance,
                   [&](const EdgePoint& point) { return point.y * slope - offset + point.x; });
}

std::optional<Residual> FindWorstHorizontalLineResidual(std::span<const EdgePoint> points, int label, double slope,
                                                        double offset, double tolerance) {
  return FindWorst(points, label, tolerance,
                   [&](const EdgePoint& point) { return point.y - (point.x * slope + offset); });
}

}  // namespace yelm
