#include "barcode/symbol_outline.h"

#include <cmath>

#include "barcode/bar_edges.h"
#include "core/arithmetic.h"
#include "imaging/geometry/tetragon.h"
#include "pagegeom/fits/rectangle_fit.h"
#include "pagegeom/fits/robust_fit.h"

namespace yelm {
namespace {

constexpr int kRunUp = 4;  // pixels before the first bar at which the crossing line starts
constexpr int kFewBars = 4;
constexpr int kRectangleSeeds = 9;

std::optional<PixelPoint> FindAnchor(const UprightBars& bars, PixelPoint from, int distance) {
  const Rect window = Rect{from.x, from.y, from.x + distance - 1, from.y + distance - 1}.ClippedTo(bars.bounds());
  for (int y = window.top; y <= window.bottom; ++y) {
    for (int x = window.left; x <= window.right; ++x) {
      if (bars.IsBlackAt({x, y})) return PixelPoint{x, y};
    }
  }
  return std::nullopt;
}

// Column by row.
RobustLine FitEdgeLine(const BarEdge& edge, int tolerance) {
  Vector<PixelPoint> points = edge.points;
  for (PixelPoint& point : points) std::swap(point.x, point.y);
  return FitRobustLine(points, Count(points) / 4, tolerance);
}

PixelPoint OnLine(const RobustLine& line, int row) { return {TruncToInt(line.At(row) + 0.5), row}; }

// Walks across the bars at right angles.
class Crossing {
 public:
  Crossing(const UprightBars& bars, PixelPoint start, double edge_slope)
      : bars_(bars), at_(ToPoint(start)), row_step_(-edge_slope) {}

  PixelPoint position() const { return {TruncToInt(at_.x), TruncToInt(at_.y)}; }
  bool is_inside() const { return bars_.Contains(position()); }

  // Over one colour, for at most `limit` steps or until the image ends. Returns the steps taken.
  int Cross(bool black, int limit = INT_MAX) {
    int steps = 0;
    for (; steps < limit && is_inside() && bars_.IsBlackAt(position()) == black; ++steps)
      at_ = at_ + Point{1, row_step_};
    return steps;
  }

 private:
  const UprightBars& bars_;
  Point at_;
  double row_step_;
};

struct CrossedBars {
  Vector<PixelPoint> starts;
  PixelPoint end;  // just behind the last
};

// The elements among the first bars show how wide one can be, and white of more than twice the widest ends the symbol.
// Both the gaps and the bars count, because an EAN or UPC symbol may put every wide element of its first digits into a
// bar; white of just twice the widest does not end it, because its spaces reach four modules, twice an element of two.
// The first bar is left out, so that a start character's thick first bar does not stretch the quiet zone over a
// neighbour; of a patch code only the last counted bar is measured, because its dead zone is narrower than two of its
// thick bars. The widest is not updated further on: a smudge or bars run together would stretch it over any quiet zone.
std::optional<CrossedBars> CrossBars(Crossing line, int bars_to_count, bool is_patch_code) {
  CrossedBars crossed;
  int widest = 0;
  int width = 0;
  for (int bar = 0; bar < bars_to_count; ++bar) {
    const int gap = line.Cross(false);
    crossed.starts.push_back(line.position());
    width = line.Cross(true);
    if (bar > 0) widest = std::max({widest, gap, is_patch_code ? 0 : width});
    if (!line.is_inside()) return std::nullopt;
  }
  const int quiet_zone = 2 * std::max(widest, width) + 1;
  for (;;) {
    crossed.starts.push_back(line.position());
    line.Cross(true);
    if (!line.is_inside()) return std::nullopt;
    crossed.end = line.position();
    if (line.Cross(false, quiet_zone) == quiet_zone || !line.is_inside()) return crossed;
  }
}

using SidePoints = PerSide<Vector<PixelPoint>>;

std::optional<SidePoints> TraceSides(const BarcodeOutlineSettings& settings, const UprightBars& bars, PixelPoint anchor,
                                     BarcodeTypeIndex type) {
  BarEdge first = TraceBarEdge(bars, anchor, Side::kLeft);
  const RobustLine line = FitEdgeLine(first, settings.bar_tube);
  const int from_row = first.bottom.y - anchor.y >= settings.min_middle_distance ? anchor.y : first.top.y;
  const PixelPoint middle = OnLine(line, from_row + (first.bottom.y - from_row) / 2);
  if (middle.x < kRunUp || !bars.Contains(middle)) return std::nullopt;

  const auto crossed =
      CrossBars({bars, {middle.x - kRunUp, middle.y}, line.slope},
                type < BarcodeTypeIndex::kL2of5 ? settings.bars_to_check : kFewBars, IsPatchCode(type));
  if (!crossed) return std::nullopt;
  BarEdge last = TraceBarEdge(bars, crossed->end, Side::kRight);

  SidePoints sides{.left = std::move(first.points), .right = std::move(last.points)};
  Vector<BarEdge> crossed_edges;
  for (const PixelPoint start : crossed->starts) crossed_edges.push_back(TraceBarEdge(bars, start, Side::kLeft));
  // Postnet's short bars outnumber its tall ones, so their ends would pull that side of the outline into the symbol.
  const auto length = [](const BarEdge& edge) { return edge.bottom.y - edge.top.y; };
  int tallest = 0;
  for (const BarEdge& edge : crossed_edges) tallest = std::max(tallest, length(edge));
  for (const BarEdge& edge : crossed_edges) {
    if (type == BarcodeTypeIndex::kPostnet && 4 * length(edge) < 3 * tallest) continue;
    sides.top.push_back(edge.top);
    sides.bottom.push_back(edge.bottom);
  }
  sides.top.insert(sides.top.end(), {OnLine(line, first.top.y), last.top});
  sides.bottom.insert(sides.bottom.end(), {OnLine(line, first.bottom.y), last.bottom});
  return sides;
}

PageBoundary BoundaryOnPage(const UprightBars& bars, const SidePoints& sides) {
  constexpr PerSide<Side> kTransposed{Side::kTop, Side::kBottom, Side::kLeft, Side::kRight};
  PageBoundary boundary;
  for (const Side side : kSides) {
    for (const PixelPoint traced : sides[side]) {
      const Point point = ToPoint(bars.Map(traced));
      boundary.sides[bars.transposed() ? kTransposed[side] : side].push_back({point.x, point.y, kEdgeRegular});
    }
  }
  return boundary;
}

// A later fit may be seeded by a single trace that ended where it started, which closes its top and bottom through the
// same point; such a fit frames nothing.
bool HasArea(const SlopedRectangleFit& fit) {
  const auto& [left, right, top, bottom] = fit.sides;
  return right.offset - left.offset >= 1 && bottom.offset - top.offset >= 1;
}

// The points that one fit rejects are the next one's seed.
std::optional<Tetragon> FitOutline(const BarcodeOutlineSettings& settings, PageBoundary boundary) {
  std::optional<SlopedRectangleFit> best;
  for (int label = kEdgeRegular; label < kEdgeRegular + kRectangleSeeds; ++label) {
    SlopedRectangleFit fit;
    const int confidence = FitRectangleToSides(settings.min_rectangle_support, label, boundary, fit);
    // A side without points keeps its sentinel offset, which would put two corners far off the image.
    const bool is_closed = std::ranges::all_of(kSides, [&](Side side) { return fit.HasLine(side); });
    if (confidence <= settings.min_rectangle_confidence || !is_closed || !HasArea(fit)) continue;
    if (!best || fit.sides.left.count > best->sides.left.count) best = fit;
  }
  if (!best) return std::nullopt;
  Tetragon outline = ComputeRectangleCornersFromExtents(*best);
  for (const Corner corner : kCorners)
    outline.*corner = {std::trunc((outline.*corner).x), std::trunc((outline.*corner).y)};
  return outline;
}

}  // namespace

void RefineBarcodeCorners(const BarcodeOutlineSettings& settings, ImageView bitonal, LinearFinds& finds) {
  for (LinearBarcodeResult& find : finds) {
    const UprightBars bars(bitonal, !ReadsAlongRows(find.direction));
    const std::optional<PixelPoint> anchor = FindAnchor(bars, bars.Map(find.anchor), settings.search_distance);
    if (!anchor) continue;
    find.anchor = bars.Map(*anchor);
    if (const std::optional<SidePoints> sides = TraceSides(settings, bars, *anchor, find.type)) {
      find.outline = FitOutline(settings, BoundaryOnPage(bars, *sides));
    }
  }
}

void MergeLinearBarcodeResults(LinearFinds& finds) {
  std::erase_if(finds, [](const LinearBarcodeResult& find) { return !find.outline; });
  for (int i = 0; i < Count(finds);) {
    const Tetragon& outline = *finds[i].outline;
    const auto twin = std::find_if(finds.begin() + i + 1, finds.end(), [&](const LinearBarcodeResult& other) {
      return AreAtSamePlace(outline, BarcodeCentreOf(outline), *other.outline);
    });
    if (twin == finds.end()) {
      ++i;
    } else {
      finds.erase(twin->text.size() > finds[i].text.size() ? finds.begin() + i : twin);
    }
  }
}

bool AreAtSamePlace(const Tetragon& a, PixelPoint centre_of_a, const Tetragon& b) {
  const PixelPoint centre_of_b = BarcodeCentreOf(b);
  return IsPointInTetragon(b, centre_of_a.x, centre_of_a.y) || IsPointInTetragon(a, centre_of_b.x, centre_of_b.y);
}

}  // namespace yelm
