/*
 * Runs the edge searches over a grid of rows, then of columns, and hands the results on as
 * labelled points. The row pass fills the left and right points and the range of columns, and the
 * column pass depends on both. Edge positions stay in the scanner between passes, so a pass with a
 * smaller step searches the lines in between and reuses the rest. Found edges are moved past
 * shadows and filtered before they count towards the page's extent.
 */
#include "pagedetect/edges/edge_scanner.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "pagedetect/edges/line_walker.h"
#include "pagedetect/edges/shadow_skipping.h"

namespace yelm {
namespace {

constexpr int kScanRowGrid = 4;

constexpr int SnapDown(int position, int step) { return position / step * step; }

Span ScanRowsOf(ImageView image, const PerSide<int>& margins) {
  // Without margins, an image 1000 pixels high is scanned from row 4 to row 996. A top margin of 5
  // moves the first row to 8.
  return {SnapDown(std::min(margins.top, image.height()) + kScanRowGrid, kScanRowGrid),
          SnapDown(image.height() - margins.bottom - 2, kScanRowGrid)};
}

// Each end goes to a grid line near it, within the limits.
Span SnapExtent(std::optional<Span> extent, int step, Span limits) {
  if (!extent) return {0, 0};
  // With a step of 8, an extent of 37 to 500 becomes 32 to 504 before clipping.
  return Span{SnapDown(extent->first - step / 2, step), SnapDown(extent->last + step / 2, step)}.ClippedTo(limits);
}

bool BoundsPage(const SlopedRectangleFit& fit, Side near_side, Size image) {
  const Side far_side = Opposite(near_side);
  const double near_offset = fit.sides[near_side].offset;
  const double far_offset = fit.sides[far_side].offset;
  // A side that lies on the image's border does not count as found, so the searches then run
  // without an inner area.
  return fit.HasLine(near_side) && fit.HasLine(far_side) && near_offset < far_offset && near_offset != 0 &&
         far_offset != LengthAcross(near_side, image);
}

// Whether a top or bottom edge has a point of the left or right side within reach, outwards and down that side.
bool IsNearVerticalSide(Side side, PixelPoint edge, Size reach, const PageBoundary& boundary) {
  const auto is_near = [&](Side vertical) {
    return std::ranges::any_of(boundary.sides[vertical], [&](const EdgePoint& point) {
      return point.label == kEdgeRegular &&
             Span{0, reach.width - 1}.Contains(InwardSign(vertical) * (edge.x - TruncToInt(point.x))) &&
             Span{0, reach.height - 1}.Contains(InwardSign(side) * (TruncToInt(point.y) - edge.y));
    });
  };
  return is_near(Side::kLeft) || is_near(Side::kRight);
}

}  // namespace

// The background statistics are copied, so measurements renewed during the scan do not reach the
// caller's.
EdgeScanner::EdgeScanner(ImageView image, const PageDetectSettings& settings,
                         const PerSide<BackgroundColourStats>& backgrounds)
    : state_{image,
             settings,
             backgrounds,
             UnsearchedLines(image.size()),
             OutsidePageMap(image.size()),
             ScanRowsOf(image, settings.offsets)},
      corner_mask_radius_(UnitsToPixels(settings.scan.corner_mask_rad, image.x_dpi())) {}

void EdgeScanner::ScanRowsForLeftRightEdges(const PriorPage& prior, PageBoundary& boundary) {
  const std::optional<Span> found = ScanLines(Side::kLeft, state_.scan_rows, boundary.step_y, prior, boundary);
  const int step = boundary.step_x;
  const Rect area = SearchArea(state_);
  // The left end is rounded up to the grid and the right end down, so both stay in the search
  // area: with a step of 8, a left of 17 gives 24.
  const Span all_columns = {SnapDown(area.left - 1 + step, step), SnapDown(area.right, step)};
  const Span extent = SnapExtent(found, step, all_columns);
  CollectLeftRightEdgePoints(
      {state_.image.size(), state_.scan_rows, boundary.step_y, extent, state_.settings.scan.max_edge_jump_mult},
      state_.edges, boundary);
  // A local background search has the column pass cover the whole width, even where the rows found
  // no page. The labelling above still uses the extent that was found.
  const Span columns = state_.settings.scan.Local_Bkg_Search ? all_columns : extent;
  boundary.scan_left = columns.first;
  boundary.scan_right = columns.last;
}

void EdgeScanner::ScanColumnsForTopBottomEdges(const PriorPage& prior, PageBoundary& boundary) {
  const Span columns = {boundary.scan_left, boundary.scan_right};
  const std::optional<Span> found = ScanLines(Side::kTop, columns, boundary.step_x, prior, boundary);
  const Span extent = SnapExtent(found, boundary.step_y, {0, SnapDown(state_.image.height() - 1, boundary.step_y)});
  boundary.scan_top = extent.first;
  boundary.scan_bottom = extent.last;
  CollectTopBottomEdgePoints(
      {state_.image.size(), columns, boundary.step_x, extent, state_.settings.scan.max_edge_jump_mult}, state_.edges,
      boundary);
}

std::optional<Span> EdgeScanner::ScanLines(Side near_side, Span lines, int step, const PriorPage& prior,
                                           const PageBoundary& boundary) {
  const PageDetectSettings& settings = state_.settings;
  const bool skip_shadows = settings.rectify.do_rectangularization_detection && settings.shadows.Remove_Shadows;
  const Tetragon* inner_area = BoundsPage(prior.fit, near_side, state_.image.size()) ? &prior.inner_area : nullptr;
  const auto search = IsVertical(near_side) ? FindLeftRightEdgesInRow : FindTopBottomEdgesInColumn;
  Span extent = {INT_MAX, -1};
  // Each pass starts again at low line numbers, and rows and columns share this field; a value
  // left from the pass before would put off the border measurements.
  state_.last_local_stats_line = 0;
  for (int line = lines.first; line <= lines.last; line += step) {
    const bool fresh = search(state_, line, inner_area, boundary.streak_columns.both);
    for (const Side side : {near_side, Opposite(near_side)}) {
      int& edge = state_.edges[side][line];
      if (edge < 0) continue;
      // The moved edge is stored, so a line known from an earlier pass must not have its shadow
      // skipped a second time.
      if (fresh && skip_shadows) edge = SkipShadow(state_.image, settings.shadows, side, line, edge);
      if (IsUnwanted(side, PixelAtSide(side, line, edge), boundary)) {
        // This rejection lasts: the line no longer counts as unsearched, so later passes neither
        // search it again nor restore the edge.
        edge = kLineWithoutEdge;
      } else if (side == near_side) {
        extent.first = std::min(extent.first, edge);
      } else {
        extent.last = std::max(extent.last, edge);
      }
    }
  }
  // Near edges without a far one, or the reverse, give no extent.
  if (extent.first == INT_MAX || extent.last < 0) return std::nullopt;
  return extent;
}

bool EdgeScanner::IsUnwanted(Side side, PixelPoint edge, const PageBoundary& boundary) const {
  // A radius of zero or less switches the corner mask off.
  if (corner_mask_radius_ > 0 && IsNearExternalCorner(state_.settings.external.corners, corner_mask_radius_, edge)) {
    return true;
  }
  const Size quarter_inch = {state_.image.x_dpi() / 4, state_.image.y_dpi() / 4};
  // The test relies on the left and right points of the row pass; without any, each top and bottom
  // edge is dropped.
  return !IsVertical(side) && state_.settings.scan.remove_mid_top_bottom_edges &&
         !IsNearVerticalSide(side, edge, quarter_inch, boundary);
}

bool IsNearExternalCorner(const Tetragon& corners, int radius, PixelPoint point) {
  return std::ranges::any_of(kCorners, [&](Corner corner) {
    const Point offset = ToPoint(point) - corners.*corner;
    // The area is a square around the corner, its border included.
    return std::abs(offset.x) <= radius && std::abs(offset.y) <= radius;
  });
}

int ScanStepForImage(int large_page_step, Size image, const EdgeScanSettings& settings) {
  const int half_perimeter = image.width + image.height;
  // A step of 16 becomes 4 on a small page, 8 on a medium one and stays 16 on a large one. A step
  // of 3 on a small page would divide to 0, hence the floor of 1.
  const int divisor = half_perimeter < settings.medium_page_perimeter  ? 4
                      : half_perimeter < settings.large_page_perimeter ? 2
                                                                       : 1;
  return std::max(large_page_step / divisor, 1);
}

}  // namespace yelm
