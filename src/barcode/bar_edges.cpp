/*
 * Follows one edge of a bar row by row, first down and then up from the same start point, and
 * gathers both runs in one list. Each row starts at the column where the last one ended.
 */
#include "barcode/bar_edges.h"

#include <optional>

namespace yelm {
namespace {

constexpr int kBorder = 4;  // pixels

// The nearest column to the left (step -1) or right (step 1) that has the other colour.
std::optional<int> FindChange(const UprightBars& bars, PixelPoint from, int step, int reach) {
  const bool black = bars.IsBlackAt(from);
  for (int distance = 1; distance <= reach; ++distance) {
    if (bars.IsBlackAt({from.x + step * distance, from.y}) != black) return from.x + step * distance;
  }
  return std::nullopt;
}

// Returns the last position that still had the edge.
PixelPoint TraceOneWay(const UprightBars& bars, PixelPoint start, Side side, int row_step, Vector<PixelPoint>& points) {
  const Rect bounds = bars.bounds();
  const Rect allowed{kBorder, 0, bounds.width() - kBorder, bounds.bottom};
  PixelPoint end = start;
  for (PixelPoint at = start; allowed.Contains(at.x, at.y); at.y += row_step) {
    const bool inside = bars.IsBlackAt(at);
    // On a left edge, white at 10 with black from 12 on moves the trace right to 12; the next row
    // then looks left and finds white at 11.
    const bool looks_left = inside == (side == Side::kLeft);
    const int reach = looks_left || (inside && row_step < 0) ? 4 : 3;
    const std::optional<int> change = FindChange(bars, at, looks_left ? -1 : 1, reach);
    // A black pixel with no change in reach keeps its column and goes on; a white one ends the
    // run.
    if (!change && !inside) break;
    if (change) points.push_back(at = {*change, at.y});
    end = at;
  }
  return end;
}

}  // namespace

BarEdge TraceBarEdge(const UprightBars& bars, PixelPoint start, Side side) {
  BarEdge edge;
  edge.bottom = TraceOneWay(bars, start, side, 1, edge.points);
  edge.top = TraceOneWay(bars, start, side, -1, edge.points);
  return edge;
}

}  // namespace yelm
