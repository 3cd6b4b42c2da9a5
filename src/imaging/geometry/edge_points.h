// Labelled points and the running moments from which lines and parabolas are fitted to them.
#pragma once

#include <optional>
#include <span>

namespace yelm {

struct EdgePoint {
  double x = 0;
  double y = 0;
  int label = 0;  // usable from 0 up; see records/page_boundary.h
};

// Means over the points of a fit.
struct LineMoments {
  int count = 0;
  double x = 0;
  double y = 0;
  double xy = 0;
  double xx = 0;
  double yy = 0;
};

struct ParabolaMoments {
  int count = 0;
  double x = 0;
  double xx = 0;
  double xxx = 0;
  double xxxx = 0;
  double y = 0;
  double xy = 0;
  double xxy = 0;
};

// Over the points that carry `label`.
LineMoments SumLineMoments(std::span<const EdgePoint> points, int label);
ParabolaMoments SumParabolaMoments(std::span<const EdgePoint> points, int label);

// Takes a point out of a fit, which raises its label by 1.
void RemovePointFromLineSums(EdgePoint& point, LineMoments& moments);
void RemovePointFromParabolaSums(EdgePoint& point, ParabolaMoments& moments);

struct Residual {
  int index = 0;
  double distance = 0;
};

// The first of the farthest points with `label`, if it is more than `tolerance` from x = offset - slope y.
std::optional<Residual> FindWorstLineResidual(std::span<const EdgePoint> points, int label, double slope, double offset,
                                              double tolerance);
// The same for y = slope x + offset.
std::optional<Residual> FindWorstHorizontalLineResidual(std::span<const EdgePoint> points, int label, double slope,
                                                        double offset, double tolerance);

}  // namespace yelm
