#pragma once

#include "records/page_boundary.h"

namespace yelm {

// The offset of a side that has no line: far beyond any image.
constexpr double NoLineOffset(Side side) { return IsNearSide(side) ? -100000.0 : 100000.0; }

// The offset of the line with a rectangle's slope that runs through a point, parallel to one of its sides.
constexpr double SideOffsetThrough(Side side, double slope, double x, double y) {
  return IsVertical(side) ? x + slope * y : y - slope * x;
}

struct RectangleSide {
  double offset = 0;
  int count = 0;    // of the points that support it
  int support = 0;  // percent; left at 0 by the fit
};

// Left and right sides are the lines x + slope y = offset, top and bottom sides the lines y - slope x = offset.
struct SlopedRectangleFit {
  int total = 0;
  double slope = 0;
  PerSide<RectangleSide> sides;

  bool HasLine(Side side) const { return sides[side].offset != NoLineOffset(side); }
  // Positive to the right of a vertical side and below a horizontal one.
  double ResidualOf(Side side, const EdgePoint& point) const {
    return SideOffsetThrough(side, slope, point.x, point.y) - sides[side].offset;
  }
};

// Fits the points that carry `label`, trimming outliers, whose labels rise by 1. Returns the largest percentage of a
// side's points that was kept, or 0 when fewer than `minimum_points` are there or remain.
int FitRectangleToSides(int minimum_points, int label, PageBoundary& boundary, SlopedRectangleFit& fit);

Tetragon ComputeRectangleCornersFromExtents(const SlopedRectangleFit& fit);

// From 1 to 5 pixels: a long side may bend more before its points count as outliers.
PerSide<double> ComputeSideToleranceFactors(const PageBoundary& boundary);

}  // namespace yelm
