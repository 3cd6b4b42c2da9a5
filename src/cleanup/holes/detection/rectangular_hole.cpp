/*
 * Fits a rectangle to the rim of a dark patch and rates how black it is. Rim points are turned
 * into coordinates along the page's axes, strays on each side are dropped, and the rest set the
 * limits. Pixels are then counted in the whole rectangle and in its core, leaving out streak
 * columns. The core decides whether the fit is accepted, and the ring between the two gives the
 * confidence.
 */
#include "cleanup/holes/detection/rectangular_hole.h"

#include "cleanup/holes/detection/hole_rim.h"
#include "imaging/geometry/measures.h"

namespace yelm {
namespace {

constexpr int kLeastRimPoints = 32;
constexpr int kStrayRimPoints = 2;  // beyond each side
constexpr int kDiameterSamples = 2048;

// Gives the signed distances to two perpendicular lines through the origin. The limits and the
// pixels tested against them both pass through here, so they share signs and rounding.
PixelPoint AlongPageAxes(double slope, PixelPoint pixel) {
  return {RoundToInt(ComputeSignedPointLineDistance({}, {slope, 1}, ToPoint(pixel))),
          RoundToInt(ComputeSignedPointLineDistance({}, {1, -slope}, ToPoint(pixel)))};
}

struct TiltedRectangle {
  double slope = 0;
  Rect limits;  // along the page's axes
  Rect box;     // in the mask

  bool Contains(PixelPoint pixel) const {
    const PixelPoint tilted = AlongPageAxes(slope, pixel);
    return limits.Contains(tilted.x, tilted.y);
  }
  // Just the limits shrink. The box stays as the area to scan, and Contains does the cutting.
  TiltedRectangle Narrowed(int dx, int dy) const { return {slope, limits.Grown(-dx, -dy), box}; }
};

TiltedRectangle RectangleThrough(Vector<PixelPoint> rim, double slope) {
  Vector<int> across;
  Vector<int> down;
  for (const PixelPoint point : rim) {
    const PixelPoint tilted = AlongPageAxes(slope, point);
    across.push_back(tilted.x);
    down.push_back(tilted.y);
  }
  std::ranges::sort(across);
  std::ranges::sort(down);
  // With 32 points the sorted entries 2 and 29 become the limits. At most two points fall beyond
  // each side, so at least 24 remain for BoxAround.
  const int last = Count(rim) - 1 - kStrayRimPoints;
  TiltedRectangle rectangle{slope, {across[kStrayRimPoints], down[kStrayRimPoints], across[last], down[last]}};
  std::erase_if(rim, [&](PixelPoint point) { return !rectangle.Contains(point); });
  rectangle.box = BoxAround(rim);
  return rectangle;
}

struct RectanglePixels {
  int total = 0;
  Vector<PixelPoint> black;  // in reading order
};

RectanglePixels CountRectanglePixels(ImageView mask, const TiltedRectangle& rectangle,
                                     const ExcludedColumns& excluded) {
  RectanglePixels pixels;
  for (int y = rectangle.box.top; y <= rectangle.box.bottom; ++y) {
    for (int x = rectangle.box.left; x <= rectangle.box.right; ++x) {
      if (excluded.Contains(x) || !rectangle.Contains({x, y})) continue;
      ++pixels.total;
      if (IsBlack(mask.row(y), x)) pixels.black.push_back({x, y});
    }
  }
  return pixels;
}

// Of every `step`-th point from `first` on, the outermost two of each row: no other can be the end of a diameter.
Vector<PixelPoint> RowEndsOf(std::span<const PixelPoint> points, int first, int step) {
  Vector<PixelPoint> ends;
  for (int i = first; i < Count(points); i += step) {
    // This relies on reading order: columns 3, 5 and 9 of one row leave 3 and 9.
    if (ends.size() >= 2 && ends[ends.size() - 2].y == points[i].y) ends.pop_back();
    ends.push_back(points[i]);
  }
  return ends;
}

// Of points in reading order; a large set is sampled.
int PointSetDiameter(std::span<const PixelPoint> points) {
  // Up to 4095 points are taken whole; 10000 give a step of 4 and so 2500 samples.
  const int step = std::max(1, Count(points) / kDiameterSamples);
  const Vector<PixelPoint> ends = RowEndsOf(points, 1, step);
  double longest = 0;
  for (const PixelPoint from : RowEndsOf(points, 0, step)) {
    for (const PixelPoint to : ends) {
      // Each pair is measured just once, from the earlier point to the later. That is why the
      // other list can start at 1: the very first point is never the later one.
      if (std::pair(to.y, to.x) <= std::pair(from.y, from.x)) continue;
      longest = std::max(longest, Square<double>(to.x - from.x) + Square<double>(to.y - from.y));
    }
  }
  // Counts pixels from end to end: points 30 across and 40 down apart give 51. An empty set gives
  // 1.
  return TruncToInt(std::sqrt(longest)) + 1;
}

}  // namespace

int FitRectangularHole(const HoleSearch& search, const ExcludedColumns& excluded, HoleEntry& hole) {
  // A half size of -1 marks a hole without a fit.
  hole.half_width = hole.half_height = -1;
  hole.confidence = 0;
  Vector<PixelPoint> rim = CollectHoleEdgePoints(search.mask, hole, hole.diameter / 8, excluded);
  if (Count(rim) < kLeastRimPoints) return 0;

  const TiltedRectangle rectangle = RectangleThrough(std::move(rim), hole.side_slope);
  const auto [width, height] = rectangle.limits.size();
  // Taking one source pixel off each side keeps the uncertain rim out of the count.
  const RectanglePixels whole =
      CountRectanglePixels(search.mask, rectangle.Narrowed(search.enlargement, search.enlargement), excluded);
  // A width of 41 loses 10 on each side, which leaves the middle 21.
  const RectanglePixels core =
      CountRectanglePixels(search.mask, rectangle.Narrowed((width - 1) / 4, (height - 1) / 4), excluded);
  // Set before the core is judged, so a refused hole has its extent too.
  hole.extent = PointSetDiameter(whole.black);
  const int core_share = core.total > 0 ? MulDiv(Count(core.black), 100, core.total) : 0;
  if (core_share < search.settings.Core_Threshold_Rect) return 0;

  // A disc leaves the corners white. A slot, whose ends may be rounded, is let off a little.
  if (const int ring = whole.total - core.total; ring > 0) {
    // A rectangle of 60 by 20 has an elongation of 3 and gains 2 points, so the confidence can
    // pass 100.
    const int elongation = std::max(width, height) / std::min(width, height);
    hole.confidence = MulDiv(Count(whole.black) - Count(core.black), 100, ring) + elongation - 1;
  }
  hole.box = rectangle.box;
  hole.center = {(hole.box.left + hole.box.right) / 2, (hole.box.top + hole.box.bottom) / 2};
  hole.half_width = width / 2;
  hole.half_height = height / 2;
  // The diameter becomes the diagonal: 30 by 40 gives 50.
  hole.diameter = RoundToInt(std::sqrt(Square<double>(width) + Square<double>(height)));
  return core_share;
}

}  // namespace yelm
