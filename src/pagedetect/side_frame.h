// Coordinates relative to a side, so that one body of code serves all four.
#pragma once

#include "core/geometry.h"
#include "imaging/geometry/edge_points.h"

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

}  // namespace yelm
