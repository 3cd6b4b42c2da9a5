/*
 * Cuts a profile of ink counts into runs of entries at or above a threshold, and picks the runs
 * that best fit an expected size. MatchLineGroups works along the columns of a line: it takes the
 * runs from FindColumnRuns and, by their number and the layout, chooses one of several ways to
 * turn them into groups. MatchRowRuns tries the ranges of neighbouring runs in a row profile.
 * Nothing is kept between calls, and the functions that snap bounds or score intervals do not look
 * at runs.
 */
#include "zones/bitonal/profile_runs.h"

#include <climits>
#include <cstdlib>
#include <numeric>

namespace yelm {
namespace {

constexpr Span kColumnThresholds{2, 8};
constexpr int kWidthTolerancePercent = 10;
constexpr size_t kRangesKept = 3;
constexpr int kPenaltySlack = 4;

using Runs = std::span<const Span>;

// One less than the number of entries, since both ends belong to the run: 10 to 19 has an extent
// of 9.
int ExtentOf(Span span) { return span.last - span.first; }
int ToleranceOf(int width) { return width * kWidthTolerancePercent / 100; }
// One-sided, so a run that is too wide passes. For a width of 100 an extent of 90 is accepted and
// 89 is not.
bool IsTooNarrow(Span span, int width) { return width - ExtentOf(span) > std::max(ToleranceOf(width), 0); }

// Needs at least one run. The gap is measured from last to first entry, so runs 0-10 and 13-20 are
// 3 apart and merge at a tolerance of 4.
Span WidestMergedRun(Runs runs, int gap_tolerance) {
  Span widest = runs[0];
  Span merged = runs[0];
  for (const Span run : runs.subspan(1)) {
    merged = {run.first - merged.last < gap_tolerance ? merged.first : run.first, run.last};
    if (ExtentOf(merged) > ExtentOf(widest)) widest = merged;
  }
  return widest;
}

// Of the few ranges of runs that are nearest to the width, the one with the most ink.
Span BestRangeOfWidth(Runs runs, std::span<const int> profile, int width) {
  const auto deviation = [&](Span range) { return std::abs(ExtentOf(range) - width); };
  Vector<Span> nearest{runs[0]};
  for (int first = 0; first < Count(runs); ++first) {
    for (const Span last : runs.subspan(first)) {
      const Span range{runs[first].first, last.last};
      // The list stays sorted by deviation, and a newcomer has to beat its last entry even while
      // fewer than three are held.
      if (deviation(range) >= deviation(nearest.back())) continue;
      nearest.insert(std::ranges::upper_bound(nearest, deviation(range), {}, deviation), range);
      nearest.resize(std::min(nearest.size(), kRangesKept));
    }
  }
  // Ranges outside the tolerance count as having no ink. If that goes for all of them, the first
  // one wins, which is the nearest to the width.
  return std::ranges::max(nearest, {}, [&](Span range) {
    const std::span<const int> counts = profile.subspan(range.first, range.length());
    return deviation(range) < ToleranceOf(width) ? std::accumulate(counts.begin(), counts.end(), 0) : 0;
  });
}

// The cheapest way to go on from a run, and the run that it goes on to.
struct Continuation {
  // Half the maximum leaves room to add a deviation to an unreachable entry without overflow.
  int cost = INT_MAX / 2;
  int run = 0;

  void Consider(int other_cost, int other_run) {
    if (other_cost < cost) *this = {other_cost, other_run};
  }
};

// Gives each group a range of runs, with the least deviation of all widths and gaps. Solved from the last group back.
void AssignRunsToGroups(Runs runs, const GroupLayout& layout, GroupMatch& match) {
  const int group_count = layout.LineNumGroups();
  Vector<Vector<Continuation>> from_start(group_count, Vector<Continuation>(runs.size()));
  Vector<Vector<Continuation>> from_end = from_start;
  for (int group = group_count - 1; group >= 0; --group) {
    // Leaves one run for each later group: with 5 runs and 3 groups, the first group may use runs
    // 0 to 2 and the last one 2 to 4.
    const int last_run = Count(runs) - group_count + group;
    // Runs backwards because the inner loop over `end` reads `from_end` of this run and of later
    // ones.
    for (int run = last_run; run >= group; --run) {
      Continuation& after = from_end[group][run];
      if (group == group_count - 1) after.cost = 0;
      for (int next = run + 1; group + 1 < group_count && next <= last_run + 1; ++next) {
        const int gap = runs[next].first - runs[run].last;
        after.Consider(std::abs(gap - layout.LineGroupGaps[group]) + from_start[group + 1][next].cost, next);
      }
      for (int end = run; end <= last_run; ++end) {
        const int width = runs[end].last - runs[run].first;
        from_start[group][run].Consider(std::abs(width - layout.LineGroupWidths[group]) + from_end[group][end].cost,
                                        end);
      }
    }
  }
  // Runs before the first group or after the last cost nothing.
  auto start =
      static_cast<int>(std::ranges::min_element(from_start[0], {}, &Continuation::cost) - from_start[0].begin());
  match.cost = from_start[0][start].cost;
  for (int group = 0; group < group_count; ++group) {
    const int end = from_start[group][start].run;
    match.groups[group] = {runs[start].first, runs[end].last};
    start = from_end[group][end].run;
  }
}

}  // namespace

Vector<Span> FindProfileRuns(std::span<const int> profile, int threshold) {
  Vector<Span> runs;
  for (int i = 0; i + 1 < Count(profile); ++i) {
    if (profile[i] < threshold) continue;
    const int first = i;
    while (i + 1 < Count(profile) && profile[i + 1] >= threshold) ++i;
    runs.push_back({first, i});
  }
  return runs;
}

Vector<Span> FindColumnRuns(std::span<const int> profile, int band_height) {
  // A tenth of the band's height, held between 2 and 8: a band of 50 rows needs 5 black pixels in
  // a column.
  return FindProfileRuns(profile, std::clamp(band_height / 10, kColumnThresholds.first, kColumnThresholds.last));
}

GroupMatch MatchLineGroups(std::span<const int> profile, int band_height, const GroupSearch& search) {
  GroupMatch match;
  match.groups.fill({0, 0});
  // A reference, so the branches below replace the whole-band fallback just by assigning to it.
  Span& first_group = match.groups[0] = {0, Count(profile) - 1};
  const Vector<Span> runs = FindColumnRuns(profile, band_height);
  if (runs.empty()) return match;

  const int width = search.expected_width;
  const Vector<int>& gaps = search.layout.LineGroupGaps;
  if (search.gap_tolerance > 0) {
    const Span widest = WidestMergedRun(runs, search.gap_tolerance);
    if (ExtentOf(widest) > width) first_group = widest;
  } else if (runs.size() == 1) {
    if (!IsTooNarrow(runs[0], width)) first_group = runs[0];
    // The gaps are charged in full, as a single run shows none. An extent of 90 for a width of 100
    // with two gaps of 20 costs 10 + 40 = 50.
    match.cost = std::accumulate(gaps.begin(), gaps.end(), std::abs(ExtentOf(runs[0]) - width));
  } else if (gaps.empty()) {
    const Span range = BestRangeOfWidth(runs, profile, width);
    if (!IsTooNarrow(range, width)) first_group = range;
  } else if (Count(runs) < search.layout.LineNumGroups()) {
    match.cost = width;
  } else {
    AssignRunsToGroups(runs, search.layout, match);
  }
  return match;
}

RowMatch MatchRowRuns(std::span<const int> profile, int threshold, int expected_height) {
  const Vector<Span> runs = FindProfileRuns(profile, threshold);
  RowMatch best{{0, Count(profile) - 1}, runs.empty() ? expected_height : INT_MAX};
  for (int first = 0; first < Count(runs); ++first) {
    int inked_rows = 0;
    for (const Span last : Runs(runs).subspan(first)) {
      inked_rows += last.length();
      const Span rows{runs[first].first, last.last};
      // Missing or surplus ink plus the blank rows enclosed. Runs 3-12 and 15-24 for a height of
      // 20 cost 0 + 2.
      const int cost = std::abs(inked_rows - expected_height) + rows.length() - inked_rows;
      if (cost < best.cost) best = {rows, cost};
    }
  }
  return best;
}

// Both bounds must be valid indices of the profile. Every entry within the distance is compared,
// so a bound can pass over a peak to a lower entry behind it.
Span SnapBoundsToMinima(Span bounds, int distance, std::span<const int> profile) {
  const auto snap = [&](int bound, int outwards) {
    int lowest = bound;
    for (int step = 1; step <= distance; ++step) {
      for (const int i : {bound + step * outwards, bound - step * outwards}) {
        if (i >= 0 && i < Count(profile) && profile[i] < profile[lowest]) lowest = i;
      }
    }
    return lowest;
  };
  return {snap(bounds.first, -1), snap(bounds.last, 1)};
}

// For 10 to 20, a value of 13 gives -3, 24 still gives 0 thanks to the slack, and 27 gives 3.
// Values below the interval give 0 here.
int IntervalPenalty(int value, Span interval) {
  if (interval.Contains(value)) return -std::min(value - interval.first, interval.last - value);
  return std::max(value - interval.last - kPenaltySlack, 0);
}

int IntervalPenaltyBothSides(int value, Span interval) {
  // Inside the interval the added term is 0, so the reward is kept. For 10 to 20, a value of 5
  // gives 1.
  return IntervalPenalty(value, interval) + std::max(interval.first - value - kPenaltySlack, 0);
}

}  // namespace yelm
