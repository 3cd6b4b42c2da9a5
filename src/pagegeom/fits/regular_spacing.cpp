/*
 * Finds the pitch at which ascending positions repeat, working from the gaps between neighbours.
 * SnapToRegularGrid takes a trimmed mean gap, numbers the positions by it and refines the grid
 * with a robust line. FindRegularSpacingChains moves nothing and links neighbours whose gap is
 * close to the median.
 */
#include "pagegeom/fits/regular_spacing.h"

#include <numeric>

#include "core/arithmetic.h"
#include "pagegeom/fits/robust_fit.h"

namespace yelm {
namespace {

constexpr double kGridTolerance = 5;

Vector<int> SortedGaps(std::span<const int> positions) {
  Vector<int> gaps;
  for (int i = 1; i < Count(positions); ++i) gaps.push_back(positions[i] - positions[i - 1]);
  std::sort(gaps.begin(), gaps.end());
  return gaps;
}

// The mean of the gaps, trimmed from the farther end until they all agree with it.
double TypicalGap(std::span<const int> sorted_gaps) {
  // Gaps 20, 21, 22 and 45 have mean 27; 45 is farther off and goes, and the rest agree on 21. A
  // single gap equals its mean, so the loop ends, but the list must not be empty.
  while (true) {
    const double mean = std::accumulate(sorted_gaps.begin(), sorted_gaps.end(), 0.0) / Count(sorted_gaps);
    const double below = mean - sorted_gaps.front();
    const double above = sorted_gaps.back() - mean;
    if (std::max(below, above) <= kGridTolerance) return mean;
    sorted_gaps = sorted_gaps.subspan(below > above ? 1 : 0, sorted_gaps.size() - 1);
  }
}

}  // namespace

bool SnapToRegularGrid(std::span<int> positions) {
  if (positions.size() < 2) return false;
  const double pitch = TypicalGap(SortedGaps(positions));
  if (pitch < 1) return false;
  Vector<PixelPoint> indexed;
  // The grid index becomes x and the position y, so the line's slope is the refined pitch. A
  // missing position merely skips an index.
  for (const int position : positions) indexed.push_back({RoundToInt((position - positions[0]) / pitch), position});
  const RobustLine grid = FitRobustLine(indexed, Count(positions) / 4, kGridTolerance);
  if (!grid.found) return false;
  // Outliers move too, each to the grid place of its rounded index.
  for (int i = 0; i < Count(positions); ++i) positions[i] = RoundToInt(grid.At(indexed[i].x));
  return true;
}

SpacingChains FindRegularSpacingChains(std::span<const int> positions, Span allowed_gaps) {
  SpacingChains found;
  const Vector<int> gaps = SortedGaps(positions);
  if (gaps.empty()) return found;
  const int median = gaps[gaps.size() / 2];
  // A median of 40 admits gaps from 35 to 45.
  const Span regular = Span{MulDiv(median, 7, 8), MulDiv(median, 9, 8)}.ClippedTo(allowed_gaps);
  int links = 0;
  for (int i = 1; i < Count(positions); ++i) {
    const int gap = positions[i] - positions[i - 1];
    if (!regular.Contains(gap)) continue;
    // A link that does not continue the last chain opens a new one: 0, 40, 80, 200, 240 give the
    // index chains 0 to 2 and 3 to 4.
    if (found.chains.empty() || found.chains.back().last != i - 1) found.chains.push_back({i - 1, i});
    found.chains.back().last = i;
    found.mean_spacing += gap;
    ++links;
  }
  if (links > 0) found.mean_spacing /= links;
  return found;
}

}  // namespace yelm
