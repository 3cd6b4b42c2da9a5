/*
 * Whitens zones of a bitonal page after shifting their edges to places with little ink. A zone is
 * turned into pixels, its sides are moved one after the other within their ranges, and the
 * resulting box is whitened row by row.
 */
#include "text/finder/blank_out_zones.h"

#include <numeric>

#include "core/arithmetic.h"
#include "imaging/bitonal/black_counts.h"
#include "imaging/bitonal/run_painting.h"

namespace yelm {
namespace {

constexpr int kZoneDpi = 500;

int ClampToPage(int position, Side side, ImageView page) {
  return std::clamp(position, 0, (IsVertical(side) ? page.width() : page.height()) - 1);
}

BlankOutZone InPixels(BlankOutZone zone, ImageView page) {
  for (const Side side : kSides) {
    const int dpi = IsVertical(side) ? page.x_dpi() : page.y_dpi();
    zone.edge[side] = ClampToPage(ScaleToResolution(zone.edge[side], dpi, kZoneDpi), side, page);
    zone.range[side] = ClampToPage(ScaleToResolution(zone.range[side], dpi, kZoneDpi), side, page);
    zone.margin[side] = std::max(0, ScaleToResolution(zone.margin[side], dpi, kZoneDpi));
  }
  return zone;
}

// The ink at each of the positions that an edge may take, counted only where the zone is sure to be.
Vector<int> InkProfile(ImageView page, const BlankOutZone& zone, Side side, Span positions) {
  const Side start = IsVertical(side) ? Side::kTop : Side::kLeft;
  const Side end = Opposite(start);
  // With the top at 100 and a range of 20, and the bottom at 300 and a range of 10, columns are
  // counted over rows 120 to 290, which lie in the zone wherever those two edges end up.
  const Rect box{positions.first, ClampToPage(zone.edge[start] + zone.range[start], start, page), positions.last,
                 ClampToPage(zone.edge[end] - zone.range[end], end, page)};
  Vector<int> ink =
      IsVertical(side) ? CountBlackPixelsPerColumn(page, box) : CountBlackPixelsPerRow(page, box.Transposed());
  ink.resize(positions.length());
  return ink;
}

// Of equally white strips, the one nearest to the zone's inside wins.
int SnappedEdge(ImageView page, const BlankOutZone& zone, Side side) {
  const int width = zone.margin[side];
  const Span positions{ClampToPage(zone.edge[side] - zone.range[side], side, page),
                       ClampToPage(zone.edge[side] + zone.range[side], side, page)};
  // Past this test there are more positions than a strip is wide, so the first sum stays within
  // the profile.
  if (zone.range[side] == 0 || positions.length() <= width) return zone.edge[side];

  Vector<int> ink = InkProfile(page, zone, side, positions);
  // Reversed for the near sides, the profile runs outwards from the zone's inside on either side,
  // and the strict comparison then keeps the innermost of equal strips. For a near edge with
  // positions 80 to 120 and strips of 4, start 10 gives 120 - 12 = 108.
  if (IsNearSide(side)) std::ranges::reverse(ink);
  int sum = std::accumulate(ink.begin(), ink.begin() + width, 0);
  int least = INT_MAX;
  int outwards = 0;
  for (int start = 0; start + width < Count(ink); ++start) {
    if (sum < least) {
      least = sum;
      outwards = start + width / 2;
    }
    sum += ink[start + width] - ink[start];
  }
  return IsNearSide(side) ? positions.last - outwards : positions.first + outwards;
}

}  // namespace

void ApplyBlankOutZones(std::span<const BlankOutZone> zones, MutableImageView page) {
  Vector<Rect> boxes;
  for (const BlankOutZone& given : zones) {
    BlankOutZone zone = InPixels(given, page);
    for (const Side side : kSides) zone.edge[side] = SnappedEdge(page, zone, side);
    boxes.push_back({zone.edge.left, zone.edge.top, zone.edge.right, zone.edge.bottom});
  }
  // The edges of all zones are settled before any zone is whitened, or the white of one would draw
  // the edges of the next.
  for (const Rect& box : boxes) {
    for (int y = box.top; y <= box.bottom; ++y) WhitenRowSegment(page, y, box.columns());
  }
}

}  // namespace yelm
