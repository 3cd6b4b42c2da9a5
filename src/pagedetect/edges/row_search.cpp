#include <algorithm>
#include <climits>

#include "imaging/geometry/tetragon.h"
#include "pagedetect/edges/line_search.h"
#include "pagedetect/edges/line_walker.h"

namespace yelm {
namespace {

// That a search leaves before the far margin.
constexpr int kLeastPageColumnsFromLeft = 5;
constexpr int kLeastPageColumnsFromRight = 6;

struct RowOutcome {
  std::optional<int> edge;
  int covered = INT_MIN;  // the search from the other end need not go beyond this depth
};

int RefineHit(const LineWalker& walker, int hit) {
  return walker.Refine(hit, walker.outermost()).value_or(walker.outermost());
}

RowOutcome WalkWithSingleCheck(LineWalker& walker, ByteSpan streaks) {
  const auto is_streak = [&](int depth) { return streaks[walker.Convert(depth)] != 0; };
  int depth = walker.start() + kRowScanPitch;
  for (; depth < walker.limit(); depth += kRowScanPitch) {
    if (is_streak(depth)) continue;
    walker.set_measured_at(depth);
    depth = walker.SkipBacking(depth, walker.limit());
    while (depth < walker.limit() && walker.IsMeasurementStale(depth, kRowScanPitch)) {
      walker.Remeasure(depth);
      depth = walker.SkipBacking(depth, walker.limit());
    }
    if (depth >= walker.limit() || is_streak(depth)) continue;
    const int edge = RefineHit(walker, depth);
    return {edge, edge - kRowScanPitch};
  }
  return {std::nullopt, depth - kRowScanPitch};
}

RowOutcome WalkWithDoubleCheck(LineWalker& walker) {
  const int end = walker.limit() - walker.proof_length();
  int depth = walker.start() + kRowScanPitch;
  walker.set_measured_at(depth);
  for (; depth < end; depth += kRowScanPitch) {
    // From the right, a measurement counts as fresh again after every interruption.
    if (walker.side() == Side::kRight) walker.set_measured_at(depth);
    depth = walker.SkipBacking(depth, end);
    if (depth >= end - 1) continue;
    if (walker.IsMeasurementStale(depth, kRowScanPitch)) {
      walker.Remeasure(depth);
      if (walker.IsBacking(depth)) continue;
    }
    const LineWalker::Proof proof = walker.Verify(depth);
    if (proof.confirmed) {
      const int edge = RefineHit(walker, depth);
      return {edge, edge - walker.proof_length()};
    }
    depth = proof.stopped_at;
  }
  return {std::nullopt, depth - walker.proof_length()};
}

RowOutcome WalkRow(LineWalker& walker, ByteSpan streaks) {
  const bool double_check = walker.settings().double_bkg_check;
  const bool starts_in_streak = !double_check && streaks[walker.Convert(walker.start())] != 0;
  const LineWalker::Start start = starts_in_streak ? LineWalker::Start::kOnBacking : walker.JudgeStart();
  if (start == LineWalker::Start::kUnclear) return {};
  if (start == LineWalker::Start::kOnPage) {
    const int shallowest = walker.outermost() + (walker.side() == Side::kRight && !double_check ? 1 : 0);
    const int edge = walker.Refine(walker.start(), shallowest).value_or(shallowest);
    return {edge, edge - walker.proof_length()};
  }
  return double_check ? WalkWithDoubleCheck(walker) : WalkWithSingleCheck(walker, streaks);
}

// Answers how far the search has covered the row.
int SearchFrom(Side side, EdgeSearchState& state, int y, int limit, WindowLimits window_limits, ByteSpan streaks) {
  LineWalker walker(state, side, y, limit, window_limits);
  const RowOutcome outcome = WalkRow(walker, streaks);
  if (outcome.edge) state.edges[side][y] = walker.Convert(*outcome.edge);
  if (!state.settings.scan.Local_Bkg_Search) {
    const int backing_until = walker.Convert(outcome.edge.value_or(walker.limit()));
    state.outside.MarkBeyond(side, y, side == Side::kLeft ? backing_until - 1 : backing_until);
  }
  return outcome.covered;
}

}  // namespace

bool FindLeftRightEdgesInRow(EdgeSearchState& state, int y, const Tetragon* inner_area, ByteSpan streaks) {
  if (!ClaimLine(state, Side::kLeft, y)) return false;

  const Rect area = SearchArea(state);
  int left_limit = std::max(area.right - kLeastPageColumnsFromLeft, area.left);
  int right_limit = std::min(area.left + kLeastPageColumnsFromRight, area.right);
  if (inner_area != nullptr) {
    const Span inner = GetTetragonRowSpan(*inner_area, y);
    left_limit = std::min(left_limit, std::max(inner.first, 0));
    right_limit = std::max(right_limit, inner.last);
  }
  const WindowLimits window_limits = WindowLimitsOfLine(state, Side::kLeft);
  const int covered = SearchFrom(Side::kLeft, state, y, left_limit, window_limits, streaks);
  // The search from the right may always reach the middle, in case that from the left slipped past a faint edge.
  right_limit = std::min(std::max(right_limit, covered), state.image.width() / 2);
  SearchFrom(Side::kRight, state, y, right_limit, window_limits, streaks);
  FinishLine(state, Side::kLeft, y);
  return true;
}

}  // namespace yelm
