// Coordinates relative to a side, so that one body of code serves all four.
#pragma once

#include <algorithm>

#include "core/arithmetic.h"
#include "imaging/geometry/tetragon.h"
#include "records/page_boundary.h"

namespace yelm {

// The sign of a move from this side into the page.
constexpr int InwardSign(Side side) { return IsNearSide(side) ? 1 : -1; }

// The coordinate that runs along a side, and the one that crosses it.
template <typename AnyPoint>
constexpr auto& Along(Side side, AnyPoint& point) {
  return IsVertical(side) ? point.y : point.x;
}
template <typename AnyPoint>
constexpr auto& Across(Side side, AnyPoint& point) {
  return IsVertical(side) ? point.x : point.y;
}

constexpr PixelPoint PixelAtSide(Side side, int along, int across) {
  return IsVertical(side) ? PixelPoint{across, along} : PixelPoint{along, across};
}
constexpr Point PositionOf(const EdgePoint& point) { return {point.x, point.y}; }

constexpr int LengthAlong(Side side, Size size) { return IsVertical(side) ? size.height : size.width; }
constexpr int LengthAcross(Side side, Size size) { return IsVertical(side) ? size.width : size.height; }
constexpr Span SpanAlong(Side side, const Rect& box) { return IsVertical(side) ? box.rows() : box.columns(); }
constexpr Span SpanAcross(Side side, const Rect& box) { return IsVertical(side) ? box.columns() : box.rows(); }
// The end of a span across the page that lies at this side.
constexpr int EndAt(Side side, Span span) { return IsNearSide(side) ? span.first : span.last; }

// The sides at which this one starts and ends.
constexpr Side FirstNeighbour(Side side) { return IsVertical(side) ? Side::kTop : Side::kLeft; }
constexpr Side LastNeighbour(Side side) { return Opposite(FirstNeighbour(side)); }

constexpr Rect InsideMargins(Size image, const PerSide<int>& margins) {
  return {margins.left, margins.top, image.width - 1 - margins.right, image.height - 1 - margins.bottom};
}

inline bool HasEdgePoints(const PageBoundary& boundary) {
  return std::ranges::any_of(kSides, [&](Side side) { return !boundary.sides[side].empty(); });
}

// The pixels between the scan lines that cross this side.
inline int ScanStepAlong(Side side, const PageBoundary& boundary) {
  return std::max(IsVertical(side) ? boundary.step_y : boundary.step_x, 1);
}

// How many steps of the scan fit along the part of an outline's side that lies within `area`.
inline int ScanStepsAlong(Side side, const Tetragon& outline, const Rect& area, const PageBoundary& boundary) {
  const Span limits = SpanAlong(side, area);
  const auto clipped = [&](Point end) {
    return std::min<double>(limits.last, std::max<double>(limits.first, Along(side, end)));
  };
  const auto [from, to] = SideOf(outline, side);
  return TruncToInt(clipped(to) - clipped(from)) / ScanStepAlong(side, boundary);
}

// The share of a side's scan lines on which an edge was found, counting 100 for a side too short to judge.
constexpr int PercentOfScanLines(int found, int lines) { return lines > 2 ? MulDiv(found, 100, lines) : 100; }

}  // namespace yelm
