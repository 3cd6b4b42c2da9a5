/*
 * Follows the edge of a bar up and down from a point, works out how far it leans, and returns the
 * line that crosses it at right angles as row steps to repeat along the row. That line is a fixed
 * step pattern or, for curved bars, the edge's own course turned by a quarter. A measured slope is
 * left with the caller, and calls that ask for a slope change start from it.
 */
#include "barcode/linear/slant.h"

#include <cstdlib>

#include "barcode/linear/bar_follower.h"

namespace yelm::linear {
namespace {

constexpr int kShortestBar = 25;  // rows
constexpr int kNearBarEnd = 5;
constexpr int kRowShift = 10;
constexpr int kFirstSteepIndex = 41;

// A plain step goes one pixel along the row, a diagonal one also changes the row.
struct SlantPattern {
  int last_index;
  std::string_view steps;
};
// Sorted by inclusive last index for the binary search in StraightLine. The last entry must reach
// kSlantRows, because the search result is used without a check for the end. Index 13 finds
// `ppppd`, one row in five pixels, which is 13 in 65.
constexpr SlantPattern SlantPatternTable[] = {{2, "pppppppppp"},
                                              {5, "ppppppppppppd"},
                                              {8, "ppppppppd"},
                                              {11, "pppppd"},
                                              {14, "ppppd"},
                                              {17, "pppd"},
                                              {20, "ppdppdppdp"},
                                              {23, "ppdppdppdppdppdpdpdp"},
                                              {26, "ppdpd"},
                                              {29, "pdpdpdpdpdpdpdp"},
                                              {32, "pdpdpd"},
                                              {35, "ddpdpdpdpddp"},
                                              {38, "pddpddpddppddpddpddppddpddpddd"},
                                              {41, "pdd"},
                                              {44, "dddpdddpddpdddp"},
                                              {47, "pddd"},
                                              {50, "pddddd"},
                                              {53, "dddpdddpddddddd"},
                                              {56, "dddddddpddddddd"},
                                              {kSlantRows, "dddddd"}};

CrossingLine StraightLine(Slope slope) {
  const std::string_view steps =
      std::ranges::lower_bound(SlantPatternTable, slope.index, {}, &SlantPattern::last_index)->steps;
  CrossingLine line{.period = Count(steps), .is_steep = slope.index >= kFirstSteepIndex};
  for (int i = 0; i < Count(steps); ++i)
    line.row_steps[i] = static_cast<int8_t>(steps[i] == 'd' ? slope.row_direction : 0);
  return line;
}

// The result stays within the table and never flips to the other direction: 63 changed by 5 gives
// 65, and 2 changed by -5 gives 1.
Slope Changed(Slope slope, int change) {
  slope.index = slope.index + change < 0 ? 1 : std::min(slope.index + change, kSlantRows);
  return slope;
}

struct TracedEdge {
  int rows_up = 0;
  int rows_down = 0;
  std::array<int, kRecordedSlantRows + 1> columns{};  // from the bottom up

  int rows() const { return rows_up + rows_down; }
  // To the right, on the way up.
  int drift() const { return columns[rows()] - columns[0]; }
};

TracedEdge TraceEdge(ImageView image, PixelPoint start, int rows) {
  TracedEdge edge;
  auto next = edge.columns.begin();
  const auto record = [&](PixelPoint point) { *next++ = point.x; };
  record(start);
  edge.rows_up = FollowBarEdge(image, start, kUp, rows, 1, record);
  // The upward part now runs from the top to the start, so the downward points can be appended.
  // The second reversal then puts the bottom first, as drift() and LineAcross() expect.
  std::reverse(edge.columns.begin(), next);
  edge.rows_down = FollowBarEdge(image, start, kDown, rows - edge.rows_up, 1, record);
  std::reverse(edge.columns.begin(), next);
  return edge;
}

// The edge turned by a quarter. It moves two pixels at a time, which the line catches up with row by row.
CrossingLine LineAcross(const TracedEdge& edge, Slope slope) {
  CrossingLine line{.period = edge.rows(), .is_steep = slope.index >= kFirstSteepIndex};
  for (int i = 0, reached = edge.columns[0]; i < edge.rows(); ++i) {
    // Columns 10, 12, 12 give the steps 1 and 1, the second catching up on the jump of two.
    const int step = std::clamp(edge.columns[i + 1] - reached, -1, 1);
    line.row_steps[i] = static_cast<int8_t>(step);
    reached += step;
  }
  return line;
}

}  // namespace

std::optional<CrossingLine> TraceBarSlant(ImageView image, PixelPoint edge, SlantRequest request, Slope& remembered) {
  const Slope changed = Changed(remembered, request.slope_change);
  if (request.slope_change != 0 && !request.follows_curve) return StraightLine(changed);

  const TracedEdge traced = TraceEdge(image, edge, request.follows_curve ? kRecordedSlantRows : kSlantRows);
  const int drift = std::abs(traced.drift());
  // Drift makes up for some missing rows: 20 rows with a drift of 20 just pass. Zero rows have no
  // drift and stop here, so the division below is never by zero.
  if (traced.rows() + drift / 4 < kShortestBar) return std::nullopt;
  if (request.slope_change != 0) {
    // A change that the limits swallowed would only repeat the remembered line. The remembered
    // slope is not updated, so successive changes do not add up.
    return changed.index != remembered.index ? std::optional(StraightLine(changed)) : std::nullopt;
  }

  // Scaled by ten to round to the nearest index: a drift of 7 over 40 rows gives 113, and (113 +
  // 5) / 10 is 11.
  const Slope slope{(drift * 10 * kSlantRows / traced.rows() + 5) / 10, traced.drift() > 0 ? kDown : kUp};
  if (slope.index > kSlantRows) return std::nullopt;
  remembered = slope;
  CrossingLine line = request.follows_curve ? LineAcross(traced, slope) : StraightLine(slope);
  if (traced.rows_up < kNearBarEnd) line.row_shift = kRowShift;
  // Zero rows down can also mean that the upward trace used up all the rows, so it does not count
  // as being near the lower end.
  if (traced.rows_down > 0 && traced.rows_down < kNearBarEnd) line.row_shift = -kRowShift;
  return line;
}

}  // namespace yelm::linear
