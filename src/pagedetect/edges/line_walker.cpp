/*
 * Walks one scan line from a side of the image inwards and tells backing from page at a given
 * depth. The walker works on its own copy of the side's background statistics, so measurements
 * taken along the way hold for this line, while those taken at the start are also handed on to
 * later lines. The functions at the end keep the record of searched lines and of the last border
 * measurement.
 */
#include "pagedetect/edges/line_walker.h"

namespace yelm {
namespace {

// Light changes along the border of a photo, so the backing there is measured every half inch.
bool IsBorderMeasurementDue(const EdgeSearchState& state, Side side, int line) {
  // At 300 dpi a measurement falls due once the line is at least 150 beyond the last one.
  const int dpi = IsVertical(side) ? state.image.y_dpi() : state.image.x_dpi();
  return state.settings.scan.Local_Bkg_Search && line - state.last_local_stats_line >= dpi / 2;
}

}  // namespace

LineWalker::LineWalker(EdgeSearchState& state, Side side, int line, int limit, WindowLimits window_limits)
    : state_(state),
      side_(side),
      line_(line),
      start_(Convert(EndAt(side, SpanAcross(side, SearchArea(state))))),
      limit_(Convert(limit)),
      window_limits_(window_limits),
      stats_(state.backgrounds[side]) {
  if (settings().double_bkg_check) {
    proof_length_ =
        UnitsToPixels(settings().dist_bkg_check, IsVertical(side) ? state.image.x_dpi() : state.image.y_dpi());
  }
  if (IsBorderMeasurementDue(state, side, line)) RemeasureAtStart();
}

bool LineWalker::IsBacking(int depth) const {
  const PixelPoint pixel = PixelAt(depth);
  // The bounds test comes first because the map of outside pixels is indexed by row. Depths beyond
  // the image count as backing, which ends a walk there.
  if (!state_.image.bounds().Contains(pixel.x, pixel.y) || state_.outside.IsOutside(pixel)) return true;
  return IsBackgroundWindow(state_.image, pixel, stats_, window_limits_);
}

int LineWalker::SkipBacking(int depth, int end) const {
  const auto scan = IsNearSide(side_) ? ScanRowForward : ScanRowBackward;
  return Convert(scan(state_.image, PixelAt(depth), Convert(end), stats_, window_limits_));
}

LineWalker::Start LineWalker::JudgeStart() {
  if (IsBacking(start_)) return Start::kOnBacking;
  if (settings().Local_Bkg_Search && !measured_) {
    RemeasureAtStart();
    // Backing that had to be measured afresh is good enough when hits are proved later; with the
    // single check the line is given up.
    if (IsBacking(start_)) return settings().double_bkg_check ? Start::kOnBacking : Start::kUnclear;
  }
  return Verify(start_).confirmed ? Start::kOnPage : Start::kOnBacking;
}

void LineWalker::Remeasure(int depth) {
  stats_ = MeasureBackgroundNearPoint(state_.image, PixelAt(depth), side_);
  measured_ = true;
  measured_at_ = depth;
}

void LineWalker::RemeasureAtStart() {
  Remeasure(start_);
  // Later lines on this side start from the new measurement.
  state_.backgrounds[side_] = stats_;
}

LineWalker::Proof LineWalker::Verify(int hit) const {
  // With a hit at 100, a length of 20 and a step of 5, the depths 105, 110 and 115 must be page.
  // Near the limit a shorter stretch is enough. The step must be positive for the walk to end.
  const int end = std::min(hit + proof_length_, limit_);
  int depth = hit + settings().step_bkg_check;
  while (depth < end && !IsBacking(depth)) depth += settings().step_bkg_check;
  return {depth >= end, depth};
}

std::optional<int> LineWalker::Refine(int hit, int shallowest) const {
  for (int depth = hit - 1; depth >= shallowest; --depth) {
    // The answer is the outermost page pixel: backing at 38 behind a hit at 40 gives 39.
    if (IsBacking(depth)) return depth + 1;
  }
  return std::nullopt;
}

Rect SearchArea(const EdgeSearchState& state) {
  return InsideMargins(state.image.size(), state.settings.offsets).Grown(-kWindowReachX, -kWindowReachY);
}

bool ClaimLine(EdgeSearchState& state, Side near_side, int line) {
  const Rect area = SearchArea(state);
  if (area.empty() || !SpanAlong(near_side, area).Contains(line)) return false;
  if (state.edges[near_side][line] != kLineNotSearched) return false;
  // Both sides are marked before the search, so a line that yields nothing is not searched again,
  // and testing the near side alone is enough.
  state.edges[near_side][line] = kLineWithoutEdge;
  state.edges[Opposite(near_side)][line] = kLineWithoutEdge;
  return true;
}

WindowLimits WindowLimitsOfLine(const EdgeSearchState& state, Side near_side) {
  return {SelectErrorSumThreshold(state.settings, state.backgrounds[near_side], state.image.bits()),
          state.settings.window.bright_window};
}

void FinishLine(EdgeSearchState& state, Side near_side, int line) {
  if (IsBorderMeasurementDue(state, near_side, line)) state.last_local_stats_line = line;
}

}  // namespace yelm
