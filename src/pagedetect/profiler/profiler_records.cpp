/*
 * Tracks the lowest confidences seen per class, prints them, and sets up the table of candidate
 * settings. Lower starts from kNoConfidence, so ReportMinimums can pass over a class whose skew
 * minimum was never brought below it. InitCandidateSettings copies the state's defaults, which
 * must therefore be filled in first.
 */
#include "pagedetect/profiler/profiler_records.h"

#include <algorithm>

namespace yelm {

void ConfidenceMinimums::Lower(const RotatedRect& rect) {
  skew = std::min(skew, rect.Confidence);
  for (const Side side : kSides) crop[side] = std::min(crop[side], rect.side_crop_confidence[side]);
}

void ReportConfidences(const ProfilerLog& log, const RotatedRect& rect) {
  const PerSide<int>& crop = rect.side_crop_confidence;
  log.Sayf("Confidences: Skew angle %3d;  Crop L = %3d, R = %3d, T = %3d, B = %3d\n", rect.Confidence, crop.left,
           crop.right, crop.top, crop.bottom);
}

void ReportMinimums(const ProfilerLog& log, const std::array<ConfidenceMinimums, kProfilerClasses>& minimums) {
  for (const int k : kMinimumsOrder) {
    const ConfidenceMinimums& least = minimums[k];
    if (!least.seen()) continue;
    log.Sayf("\nMIN Confidences for %5s %5s: Skew angle %3d;  Crop L = %3d, R = %3d, T = %3d, B = %3d\n",
             SideWord(IsFrontClass(k)), ModeWord(IsColorClass(k)), least.skew, least.crop.left, least.crop.right,
             least.crop.top, least.crop.bottom);
  }
}

void InitCandidateSettings(ProfilerState& state) {
  state.candidate_base = state.defaults;
  state.candidate_base.skew.min_ok_skew_confidence = -1;
  state.candidate_base.crop.min_ok_crop_confidence = {-1, -1, -1, -1};
  // Filled last, so that each entry gets the base with its minimums already at -1. Whatever the
  // table held before is overwritten.
  state.table.fill(state.candidate_base);
}

}  // namespace yelm
