// Matching the inked stretches of a profile against what a zone is expected to hold. Costs are pixels of deviation,
// and among equal ones the first wins.
#pragma once

#include "zones/zone_settings.h"

namespace yelm {

// The stretches at or above the threshold, except one that starts at the last entry.
Vector<Span> FindProfileRuns(std::span<const int> profile, int threshold);
// The runs of ink in the column profile of a line.
Vector<Span> FindColumnRuns(std::span<const int> profile, int band_height);

struct GroupMatch {
  std::array<Span, kMaxLineGroups> groups;  // without a match the first is the whole band, and the others are 0 to 0
  int cost = 0;
};

struct GroupSearch {
  int gap_tolerance = 0;  // above 0, runs nearer than this are merged into one group, and the layout plays no part
  int expected_width = 0;
  const GroupLayout& layout;
};

GroupMatch MatchLineGroups(std::span<const int> profile, int band_height, const GroupSearch& search);

struct RowMatch {
  Span rows;
  int cost = 0;
};

// The neighbouring runs that together are nearest to the expected height, with the fewest blank rows between them.
RowMatch MatchRowRuns(std::span<const int> profile, int threshold, int expected_height);

// Moves both ends to the lowest entries within the distance; of equals, to the nearest and then the outer one.
Span SnapBoundsToMinima(Span bounds, int distance, std::span<const int> profile);
// Negative inside the interval, by the distance from its nearer end, and positive well above it, or also below.
int IntervalPenalty(int value, Span interval);
int IntervalPenaltyBothSides(int value, Span interval);

}  // namespace yelm
