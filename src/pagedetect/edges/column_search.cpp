/*
 * Searches one column for the page's top edge and then its bottom edge, each from its own end
 * inwards. Depths count along the direction of search, and the walker converts them to rows. A
 * column is claimed first, so that a later pass does not repeat it, and the depth covered from the
 * top limits how far the search from the bottom goes. Depending on the settings, a hit counts at
 * once or has to be proved by a stretch of page behind it.
 */
#include <algorithm>
#include <climits>

#include "imaging/geometry/tetragon.h"
#include "pagedetect/edges/line_search.h"
#include "pagedetect/edges/line_walker.h"

namespace yelm {
namespace {

constexpr int kColumnScanPitch = 2;
constexpr int kLeastPageRows = 6;  // that a search leaves before the far end of the scan rows

struct ColumnOutcome {
  std::optional<int> edge;
  int covered = INT_MIN;  // the search from the other end need not go beyond this depth
};

// A hit has backing just before it, except on the first scan row, where the gap to the start row was never tested.
std::optional<int> RefineHit(const LineWalker& walker, int hit, int first_row, int reach) {
  return walker.Refine(hit, hit == first_row ? walker.start() : hit - reach);
}

ColumnOutcome WalkWithSingleCheck(LineWalker& walker, int first_row) {
  std::optional<int> edge;
  int depth = first_row;
  for (; depth <= walker.limit() && !edge; depth += kColumnScanPitch) {
    if (walker.IsBacking(depth)) continue;
    if (walker.IsMeasurementStale(depth, kColumnScanPitch)) {
      walker.Remeasure(depth);
      if (walker.IsBacking(depth)) continue;
    }
    edge = RefineHit(walker, depth, first_row, kColumnScanPitch);
    if (!edge && walker.settings().Local_Bkg_Search) edge = depth;
  }
  // The loop has stepped once more after its last test, whether that was a hit or not. A hit at 40
  // leaves the depth at 42, so 40 is covered.
  return {edge, depth - kColumnScanPitch};
}

ColumnOutcome WalkWithDoubleCheck(LineWalker& walker, int first_row) {
  const int reach = std::max(walker.settings().step_bkg_check, kColumnScanPitch);
  for (int depth = first_row; depth <= walker.limit() - walker.proof_length(); depth += kColumnScanPitch) {
    if (walker.IsBacking(depth)) continue;
    if (walker.IsMeasurementStale(depth, kColumnScanPitch)) {
      walker.Remeasure(depth);
      if (walker.IsBacking(depth)) continue;
    }
    const LineWalker::Proof proof = walker.Verify(depth);
    const std::optional<int> edge = proof.confirmed ? RefineHit(walker, depth, first_row, reach) : std::nullopt;
    if (edge) return {edge, *edge - 2 * walker.proof_length()};
    // The stretch up to here has been tested, so the walk resumes one pitch beyond it rather than
    // just after the failed hit.
    depth = proof.stopped_at;
  }
  return {};
}

ColumnOutcome WalkColumn(LineWalker& walker, int first_row) {
  const bool double_check = walker.settings().double_bkg_check;
  const LineWalker::Start start = walker.JudgeStart();
  if (start == LineWalker::Start::kUnclear) return {};
  if (start == LineWalker::Start::kOnPage) {
    // The page already covers the start, so its edge is sought outwards from there; without any
    // backing on the way it is put at the outermost depth.
    const int edge = walker.Refine(walker.start(), walker.outermost()).value_or(walker.outermost());
    return {edge, double_check ? INT_MIN : edge - kColumnScanPitch};
  }
  walker.set_measured_at(first_row);
  return double_check ? WalkWithDoubleCheck(walker, first_row) : WalkWithSingleCheck(walker, first_row);
}

// Answers how far the search has covered the column.
int SearchFrom(Side side, EdgeSearchState& state, int x, int limit, WindowLimits window_limits) {
  LineWalker walker(state, side, x, limit, window_limits);
  const ColumnOutcome outcome = WalkColumn(walker, walker.Convert(EndAt(side, state.scan_rows)));
  if (outcome.edge) state.edges[side][x] = walker.Convert(*outcome.edge);
  return outcome.covered;
}

}  // namespace

bool FindTopBottomEdgesInColumn(EdgeSearchState& state, int x, const Tetragon* inner_area, ByteSpan streaks) {
  if (!ClaimLine(state, Side::kTop, x)) return false;
  // The column stays claimed without edges and counts as newly searched.
  if (streaks[x] != 0) return true;

  const Rect area = SearchArea(state);
  int top_limit = std::max(state.scan_rows.last - kLeastPageRows, area.top);
  int bottom_limit = std::min(state.scan_rows.first + kLeastPageRows, area.bottom);
  if (inner_area != nullptr) {
    const Span inner = GetTetragonColumnSpan(*inner_area, x);
    // The inner area can only tighten the limits. With scan rows 4 to 996 and an inner span of 200
    // to 800, the top search stops at 200 instead of 990 and the bottom search at 800 instead of
    // 10.
    top_limit = std::min(top_limit, std::max(inner.first, 0));
    bottom_limit = std::max(bottom_limit, std::min(inner.last, state.image.height()));
  }
  const WindowLimits window_limits = WindowLimitsOfLine(state, Side::kTop);
  const int covered = SearchFrom(Side::kTop, state, x, top_limit, window_limits);
  SearchFrom(Side::kBottom, state, x, std::max(bottom_limit, covered), window_limits);
  // This must follow both searches, as each walker checks whether a new border measurement is due;
  // noting the line earlier would deny it to the bottom.
  FinishLine(state, Side::kTop, x);
  return true;
}

}  // namespace yelm
