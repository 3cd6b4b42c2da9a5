// The steps that the row and the column search have in common.
#pragma once

#include <optional>

#include "pagedetect/background/background_window.h"
#include "pagedetect/edges/line_search.h"
#include "pagedetect/side_frame.h"

namespace yelm {

// Walks along one line from one side of the image. It speaks in depths, which grow towards the page: the coordinate
// itself from the left or top, and its negative from the right or bottom.
class LineWalker {
 public:
  enum class Start {
    kOnBacking,
    kOnPage,
    kUnclear,  // backing only by a fresh measurement, which a single check cannot follow up
  };

  // The walk stays below the depth of the coordinate `limit`.
  LineWalker(EdgeSearchState& state, Side side, int line, int limit, WindowLimits window_limits);

  // A coordinate as a depth, or a depth as a coordinate.
  int Convert(int value) const { return InwardSign(side_) * value; }
  Side side() const { return side_; }
  int start() const { return start_; }
  int limit() const { return limit_; }
  // The shallowest depth at which a window fits.
  int outermost() const { return Convert(EndAt(side_, SpanAcross(side_, WindowCentres(state_.image)))); }
  // For how long a double check wants the page to go on; 0 for a single check.
  int proof_length() const { return proof_length_; }
  const EdgeScanSettings& settings() const { return state_.settings.scan; }

  bool IsBacking(int depth) const;
  // Along a row, in steps of kRowScanPitch: the first depth that is not backing, or the first from `end` on.
  int SkipBacking(int depth, int end) const;
  Start JudgeStart();

  // Whether a hit may be down to a backing that has changed since it was measured, at most `slack` before.
  bool IsMeasurementStale(int depth, int slack) const {
    return settings().Local_Bkg_Search && (!measured_ || depth > measured_at_ + slack);
  }
  void Remeasure(int depth);
  void set_measured_at(int depth) { measured_at_ = depth; }

  struct Proof {
    bool confirmed = false;
    int stopped_at = 0;
  };
  // Looks past a hit, which is a speck if the backing comes back.
  Proof Verify(int hit) const;
  // Moves an edge outwards, to `shallowest` at most, until it has backing before it. Nothing when it never has.
  std::optional<int> Refine(int hit, int shallowest) const;

 private:
  PixelPoint PixelAt(int depth) const { return PixelAtSide(side_, line_, Convert(depth)); }
  void RemeasureAtStart();

  EdgeSearchState& state_;
  Side side_;
  int line_;
  int start_;
  int limit_;
  int proof_length_ = 0;
  WindowLimits window_limits_;
  BackgroundColourStats stats_;
  bool measured_ = false;
  int measured_at_ = 0;
};

// The window centres inside the margins.
Rect SearchArea(const EdgeSearchState& state);
// Marks a line as searched; false when it was already, or lies in a margin.
bool ClaimLine(EdgeSearchState& state, Side near_side, int line);
// Chosen by the backing at the near side, for both ends of a line.
WindowLimits WindowLimitsOfLine(const EdgeSearchState& state, Side near_side);
void FinishLine(EdgeSearchState& state, Side near_side, int line);

}  // namespace yelm
