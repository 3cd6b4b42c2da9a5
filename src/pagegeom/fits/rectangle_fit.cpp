/*
 * Fits one tilted rectangle, a shared slope and an offset for each side, to the labelled edge
 * points of a page. FitRectangleToSides sums the moments of each side, then solves and drops the
 * worst point in turn until the points left lie within their side's tolerance. The sums and the
 * labels in the caller's boundary must change together, or a trimmed point would be judged again.
 * Supporters are counted only once the line is final, and a side with too few of them gets a
 * substitute offset.
 */
#include "pagegeom/fits/rectangle_fit.h"

#include <climits>
#include <cmath>

namespace yelm {
namespace {

constexpr double kExtentWithoutAllowance = 400;  // pixels
constexpr double kAllowancePerPixel = 1.0 / 450;
constexpr double kLargestTolerance = 5;
constexpr int kPointsOfLine = 2;

using SideMoments = PerSide<LineMoments>;

int TotalCount(const SideMoments& means) {
  return means.left.count + means.right.count + means.top.count + means.bottom.count;
}

// Every side weighs the same, however many points it has.
void SolveRectangle(const SideMoments& means, SlopedRectangleFit& fit) {
  // A vertical side is x = offset - slope y, so its covariance enters with the opposite sign and
  // goes with the variance of y. A left side through (10, 0) and (0, 100) has covariance -250 and
  // variance 2500, which alone gives slope 0.1.
  double covariance = 0;
  double variance = 0;
  for (const Side side : kSides) {
    const LineMoments& mean = means[side];
    covariance += (IsVertical(side) ? -1 : 1) * (mean.xy - mean.x * mean.y);
    variance += IsVertical(side) ? mean.yy - mean.y * mean.y : mean.xx - mean.x * mean.x;
  }
  fit.slope = variance > 0 ? covariance / variance : 0;
  for (const Side side : kSides) {
    // A least-squares line runs through the mean of its points, so the mean and the shared slope
    // fix the offset.
    fit.sides[side].offset = SideOffsetThrough(side, fit.slope, means[side].x, means[side].y);
  }
}

// Removes the point that exceeds its side's tolerance by the largest factor; false when none does.
bool TrimWorstPoint(const SlopedRectangleFit& fit, int label, const PerSide<double>& tolerances, PageBoundary& boundary,
                    SideMoments& means) {
  EdgePoint* worst_point = nullptr;
  Side worst_side = Side::kLeft;
  // Starting at 1 lets only points beyond their tolerance qualify. Ratios make the sides
  // comparable: 4 pixels at tolerance 2 are worse than 6 at tolerance 5.
  double worst_ratio = 1;
  for (const Side side : kSides) {
    const auto find_worst = IsVertical(side) ? FindWorstLineResidual : FindWorstHorizontalLineResidual;
    const auto worst = find_worst(boundary.sides[side], label, fit.slope, fit.sides[side].offset, tolerances[side]);
    if (!worst || worst->distance / tolerances[side] <= worst_ratio) continue;
    worst_ratio = worst->distance / tolerances[side];
    worst_point = &boundary.sides[side][worst->index];
    worst_side = side;
  }
  // One point goes per solve, since a far outlier tilts the shared slope and can make good points
  // of other sides look bad.
  if (worst_point != nullptr) RemovePointFromLineSums(*worst_point, means[worst_side]);
  return worst_point != nullptr;
}

// Goes by distance, not by the fitted label, so a trimmed point counts again if it lies near the
// final line.
int CountInliers(const SlopedRectangleFit& fit, Side side, std::span<const EdgePoint> points, double tolerance) {
  return static_cast<int>(std::count_if(points.begin(), points.end(), [&](const EdgePoint& point) {
    return point.label >= kEdgeJump && std::abs(fit.ResidualOf(side, point)) <= tolerance;
  }));
}

// Stands in for a side without a fit: where the page runs off the image, that is the image's border.
double OutermostOffset(Side side, double slope, std::span<const EdgePoint> points, int label) {
  // Begins at the opposite extreme, so that a real offset replaces it. If none does, the magnitude
  // is unchanged and the side ends up without a line.
  double outermost = -NoLineOffset(side);
  for (const EdgePoint& point : points) {
    if (point.label != label && point.label != kEdgeAtImageBorder) continue;
    const double offset = SideOffsetThrough(side, slope, point.x, point.y);
    outermost = IsNearSide(side) ? std::min(outermost, offset) : std::max(outermost, offset);
  }
  return std::abs(outermost) < std::abs(NoLineOffset(side)) ? outermost : NoLineOffset(side);
}

}  // namespace

int FitRectangleToSides(int minimum_points, int label, PageBoundary& boundary, SlopedRectangleFit& fit) {
  fit = {};
  SideMoments means;
  for (const Side side : kSides) {
    fit.sides[side].offset = NoLineOffset(side);
    means[side] = SumLineMoments(boundary.sides[side], label);
  }
  if (TotalCount(means) < minimum_points) return 0;

  const PerSide<double> tolerances = ComputeSideToleranceFactors(boundary);
  do {
    SolveRectangle(means, fit);
  } while (TrimWorstPoint(fit, label, tolerances, boundary, means));

  if (TotalCount(means) < minimum_points) {
    // Sides with two or more points keep their offsets even though the fit failed; the total and
    // the counts stay 0.
    for (const Side side : kSides) {
      if (means[side].count < kPointsOfLine) fit.sides[side].offset = NoLineOffset(side);
    }
    return 0;
  }

  int best_percent = 0;
  for (const Side side : kSides) {
    const Vector<EdgePoint>& points = boundary.sides[side];
    // The share is of all the side's points, whatever their label: 45 kept of 60 give 75.
    if (means[side].count > 0) best_percent = std::max(best_percent, means[side].count * 100 / Count(points));
    RectangleSide& line = fit.sides[side];
    line.count = CountInliers(fit, side, points, tolerances[side]);
    fit.total += line.count;
    if (line.count < kPointsOfLine) line.offset = OutermostOffset(side, fit.slope, points, label);
  }
  return best_percent;
}

Tetragon ComputeRectangleCornersFromExtents(const SlopedRectangleFit& fit) {
  // Solves x + slope y = a and y - slope x = b. With slope 0.5, a = 100 and b = 20 the corner is
  // (90, 70) / 1.25 = (72, 56).
  const auto meet = [slope = fit.slope](const RectangleSide& vertical, const RectangleSide& horizontal) {
    return Point{vertical.offset - horizontal.offset * slope, vertical.offset * slope + horizontal.offset} /
           (slope * slope + 1);
  };
  const auto& [left, right, top, bottom] = fit.sides;
  return {meet(left, top), meet(right, top), meet(left, bottom), meet(right, bottom)};
}

PerSide<double> ComputeSideToleranceFactors(const PageBoundary& boundary) {
  PerSide<double> factors;
  for (const Side side : kSides) {
    double first = INT_MAX;
    double last = -1;
    for (const EdgePoint& point : boundary.sides[side]) {
      if (point.label < kEdgeRegular) continue;
      const double along = IsVertical(side) ? point.y : point.x;
      first = std::min(first, along);
      last = std::max(last, along);
    }
    // An extent of 1300 adds 900 / 450 = 2 and gives 3; from 2200 on the cap of 5 holds. Without
    // points the extent is negative and the factor stays 1.
    const double allowance = std::max(0.0, last - first - kExtentWithoutAllowance) * kAllowancePerPixel;
    factors[side] = std::min(1 + allowance, kLargestTolerance);
  }
  return factors;
}

}  // namespace yelm
