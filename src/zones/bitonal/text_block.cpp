/*
 * Locates the rows of a text block of known height in three independent ways. FindTextBlockRows
 * slides a window over the row profiles and then lets an EdgeRefiner move each end to an edge
 * close by. FindTextBlockRowsBySweep matches runs of inked rows at falling thresholds until one
 * fits well enough. FindDarkestBand needs no black pixels and compares sums of grey levels. All
 * three fall back to the whole zone when they get no usable range.
 */
#include "zones/bitonal/text_block.h"

#include <climits>
#include <numeric>

#include "imaging/bitonal/black_counts.h"
#include "imaging/profile_extremes.h"
#include "imaging/smoothing.h"
#include "zones/bitonal/profile_runs.h"

namespace yelm {
namespace {

// Pixels in a row.
constexpr int kLeastEdge = 8;
constexpr int kInkedRow = 20;
constexpr int kHighestSweepThreshold = 20;

// Rows.
constexpr int kClearance = 3;  // between a real edge and any ink outside it
constexpr int kLeastReach = 4;
// With the minimum reach of 4 rows, a height of 100 gives a reach of 8 and a height of 30 gives 4.
constexpr int kReachPercent = 8;
constexpr int kGoodSweepCost = 2;

struct Window {
  std::pair<int, int> weight;  // inked rows, then ink
  int start = -1;              // while no window holds ink
};

// Slides from the first entry to the window at `last_start`. None may start before the first edge.
Window FindInkiestWindow(const Vector<int>& edges, const Vector<int>& ink, int height, int last_start) {
  // The first edge is looked for only within one window height; without one there, the search
  // starts at row 0.
  const auto head_end = edges.begin() + std::min(height, Count(edges));
  const auto edge = std::find_if(edges.begin(), head_end, [](int count) { return count >= kLeastEdge; });
  const int first_start = edge == head_end ? 0 : static_cast<int>(edge - edges.begin());
  Window best;
  for (int start = first_start; start <= std::max(last_start, 0); ++start) {
    const std::span<const int> rows = std::span(ink).subspan(start, std::min(height, Count(ink) - start));
    const Window window{{static_cast<int>(std::ranges::count_if(rows, [](int count) { return count > kInkedRow; })),
                         std::accumulate(rows.begin(), rows.end(), 0)},
                        start};
    // Pairs compare by inked rows first and by ink only on a tie. Among equal windows the first
    // stays, and one without ink never beats the initial zero weight.
    if (window.weight > best.weight) best = window;
  }
  return best;
}

// Negative when there is no ink.
int FindWindowTop(const RowProfiles& profiles, int height) {
  // Reversing the profiles lets the same search run from the bottom up, with the bottom edges
  // deciding where it may start.
  const auto reversed = [](const Vector<int>& profile) { return Vector<int>(profile.rbegin(), profile.rend()); };
  const int spare_rows = profiles.rows() - height;
  const Window downwards = FindInkiestWindow(profiles.top_edges, profiles.ink, height, spare_rows - 1);
  const Window upwards = FindInkiestWindow(reversed(profiles.bottom_edges), reversed(profiles.ink), height, spare_rows);
  // Only the inked rows are compared, so on a tie the downward result is used, whatever the ink.
  return upwards.weight.first > downwards.weight.first ? spare_rows - 1 - upwards.start : downwards.start;
}

// Finds the top edge (`outwards` -1) or the bottom edge (1) near a row.
class EdgeRefiner {
 public:
  // Keeps references to the profiles, which must outlive the refiner.
  EdgeRefiner(const RowProfiles& profiles, int outwards, int reach)
      : edges_(outwards < 0 ? profiles.top_edges : profiles.bottom_edges),
        ink_(profiles.ink),
        rows_{0, profiles.rows() - 1},
        outwards_(outwards),
        reach_(reach) {}

  // Whether the edge's outer end was seen.
  bool Refine(int& row) const {
    // For row 50 and a reach of 4 these are rows 46 to 53, as far as they lie in the zone. If none
    // do, `row` is left as it was.
    const Span near = Span{row - reach_, row + reach_ - 1}.ClippedTo(rows_);
    if (near.empty()) return false;
    int peak = StrongestClearEdge(near);
    if (peak < 0) peak = BeyondSteepestInkStep(near);
    if (peak < 0) return false;
    const int steps = outwards_ < 0 ? reach_ + 1 : reach_;
    // Walks outwards to the first row with a weak edge and takes the one before it. For a top edge
    // with counts of 30, 12 and 3 in rows 40, 39 and 38, that is row 39.
    for (int step = 0, y = peak; step < steps && rows_.Contains(y); ++step, y += outwards_) {
      if (edges_[y] >= kLeastEdge) continue;
      row = y - outwards_;
      return true;
    }
    // The edge goes on beyond the reach, so `row` still moves although the result is false.
    row = Outwards(peak, reach_);
    return false;
  }

 private:
  int Outwards(int row, int steps) const { return std::clamp(row + steps * outwards_, rows_.first, rows_.last); }

  int StrongestClearEdge(Span near) const {
    ProfileExtreme best{0, -1};
    for (int y = near.first; y <= near.last; ++y) {
      const int outside = y + kClearance * outwards_;
      if (edges_[y] > best.value && (!rows_.Contains(outside) || ink_[outside] < kInkedRow)) best = {edges_[y], y};
    }
    return best.index;
  }

  // For text that touches other print.
  int BeyondSteepestInkStep(Span near) const {
    int row = FindMaxInRange(ink_, near.first, near.last, {0, -1}).index;
    if (row < 0) return row;
    // `row` is captured by reference, so each steeper step also moves the limit of the walk
    // outwards. The bounds keep both rows of a step inside the profile.
    const auto goes_on = [&](int y) {
      return outwards_ < 0 ? y > std::max(1, row - reach_) : y < Outwards(row, reach_);
    };
    for (int y = row, steepest = 0; goes_on(y); y += outwards_) {
      const int upper = std::min(y, y + outwards_);
      const int step = ink_[upper] - ink_[upper + 1];
      if (step <= steepest) continue;
      steepest = step;
      row = Outwards(y, kClearance);
    }
    return row;
  }

  const Vector<int>& edges_;
  const Vector<int>& ink_;
  Span rows_;
  int outwards_;
  int reach_;
};

}  // namespace

TextBlock FindTextBlockRows(const RowProfiles& profiles, int expected_height) {
  const int last = profiles.rows() - 1;
  const int top = FindWindowTop(profiles, std::max(expected_height, 0));
  if (top < 0) return {0, last};

  const int reach = std::max(kLeastReach, expected_height * kReachPercent / 100);
  TextBlock block{top, top + expected_height};
  // Refine comes first in the condition because it has to move the row even when the edge then
  // does not count as found. An edge within the zone's first three rows is taken for the zone's
  // own rim.
  block.TopFound = EdgeRefiner(profiles, -1, reach).Refine(block.top) && block.top > 2;
  block.BottomFound = EdgeRefiner(profiles, 1, reach).Refine(block.bottom) && block.bottom < last - 1;
  // The first guess can lie below the zone when the window sits near its end.
  block.bottom = std::min(block.bottom, last);
  return block.top < block.bottom ? block : TextBlock{0, last};
}

TextBlock FindTextBlockRowsBySweep(ImageView bitonal, int row_count, int expected_height) {
  Vector<int> counts = CountBlackPixelsPerRow(bitonal, bitonal.bounds());
  // The added rows have a count of 0.
  counts.resize(row_count);
  const Vector<int> profile = SmoothIntsMovingAverage(counts, 1);
  RowMatch best{{}, INT_MAX};
  // A threshold of 0 counts every row as inked, so the sweep ends with the full range as a
  // candidate. On equal costs the higher threshold keeps its match.
  for (int threshold = kHighestSweepThreshold; threshold >= 0 && best.cost > kGoodSweepCost; --threshold) {
    const RowMatch match = MatchRowRuns(profile, threshold, expected_height);
    if (match.cost < best.cost) best = match;
  }
  const auto [top, bottom] = best.rows;
  return top < bottom ? TextBlock{top, bottom, top > 0, bottom < row_count - 1} : TextBlock{0, row_count - 1};
}

Span FindDarkestBand(ImageView gray, int height) {
  const Span all = gray.bounds().rows();
  if (height < 1 || height >= all.length()) return all;
  // Running sums make each band's light a single subtraction. The first entry stays 0, and 64 bits
  // hold the sums of large images.
  Vector<int64_t> light_above(gray.height() + 1);
  for (int y = 0; y < gray.height(); ++y) {
    light_above[y + 1] =
        std::accumulate(gray.pixel(gray.width() / 8, y), gray.pixel(7 * gray.width() / 8, y), light_above[y]);
  }
  const auto light_from = [&](int top) { return light_above[top + height] - light_above[top]; };
  int darkest = 0;
  for (int top = 1; top + height < gray.height(); ++top) {
    if (light_from(top) < light_from(darkest)) darkest = top;
  }
  // For a height of 50 found at row 100 this gives rows 90 to 160.
  return Span{darkest - height / 5, darkest + height + height / 5}.ClippedTo(all);
}

}  // namespace yelm
