/*
 * Finds, at one search level, the threshold at which page detection cuts scans to their known page
 * width, and decides per class of targets whether shadow removal is needed. The targets' settings
 * are merged per class, each target is swept from that merged start, and the swept widths become
 * penalties that settle the class's slot. `level_settings` goes in as a target's own settings and
 * comes out swept, while `table` is filled twice, as the start of the sweeps and then as their
 * result. Choosing between levels compares their least penalties, so it has to follow the searches
 * of those levels.
 */
#include "pagedetect/profiler/threshold_search.h"

#include <algorithm>

#include "imaging/filters/background_maps.h"
#include "pagedetect/face_detection.h"
#include "pagedetect/profiler/background_settings.h"
#include "pagedetect/profiler/profiler_files.h"

namespace yelm {
namespace {

constexpr int kUndecided = BackgroundThresholds::kUndecided;
constexpr int kSweepCornerMask = 150;  // units around the known corners in which edges are not trusted
// As long as this lies below `good_crop_confidence`, a sweep without any tight detection falls
// back on its starting settings.
constexpr int kNoConfidenceYet = -999;

// `MAX_WIDTH_DIFF` counts pixels at 200 dpi and is scaled to the scan: 10 becomes 15 at 300 dpi.
int ToleranceOf(const ProfilerParameters& p, int dpi) { return dpi * p.MAX_WIDTH_DIFF / 200; }

// The four sides are written only when removal is switched on; switching it off leaves them as
// they were.
void SetShadowRemoval(bool on, PageDetectSettings& settings) {
  settings.shadows.Remove_Shadows = on;
  if (on)
    settings.shadows.sides = {ShadowEnd::kBrighter, ShadowEnd::kBrighter, ShadowEnd::kBrighter, ShadowEnd::kBrighter};
}

// Judges the backing by the middle between the blue thresholds; a middle exactly at `kUndecided`
// does not count as white.
bool HasWhiteMiddle(const PageDetectSettings& settings) {
  const BackgroundThresholds& group = ActiveThresholds(settings);
  return (group.dark[kBlue] + group.bright[kBlue]) / 2 > kUndecided;
}

// What the detections of one target's sweeps share.
struct SweepJob {
  ImageView image;
  ImageView edge_map;  // empty unless the level searches an edge map
  int page_width = 0;
  int tolerance = 0;
  // Once the best confidence exceeds this, the sweep looks for no better one; if the best stays
  // below it, the first tight threshold wins.
  int good_crop_confidence = 0;
  bool color = false;
};

struct SweepOutcome {
  bool found = false;
  RotatedRect rect;  // of the last detection
};

Result<RotatedRect> DetectOnCopy(const SweepJob& job, const PageDetectSettings& settings) {
  Image copy = CopyImageRecord(job.image);  // detection cuts the filler bands from the image it is given
  // The face holds its own copy of the settings, so whatever detection does to them does not reach
  // the sweep.
  SheetFace face{settings, copy};
  YELM_TRY(DetectPageInImage(face, {.edge_map = job.edge_map}).status());
  return face.results.deskew;
}

// Raises the threshold from its value in steps of 2 until the page is found narrower than it is.
Result<SweepOutcome> SweepErrorSumThreshold(const SweepJob& job, PageDetectSettings& settings, SweepWidths& widths) {
  // `first` and `best` are copied with this mask in place, so it can be cleared only after the
  // final detection.
  settings.scan.corner_mask_rad = kSweepCornerMask;
  widths = {};
  // Entries are indexed by threshold / 2. Those the sweep does not reach stay 0 and later count as
  // too narrow; entry 0 holds the full image width unless the sweep itself starts at 0.
  widths[0] = job.image.width();
  const bool white = HasWhiteMiddle(settings);
  SweepOutcome outcome;
  int best_confidence = kNoConfidenceYet;
  PageDetectSettings first = settings;
  PageDetectSettings best = settings;
  // Rounds an odd start up to the next even number: 5 starts at 6, while 4 stays 4. The bound of
  // 256 keeps the index at 127 or less.
  for (int t = 2 * ((SweptThreshold(settings, job.color, white) + 1) / 2); t < 256; t += 2) {
    SweptThreshold(settings, job.color, white) = t;
    YELM_ASSIGN(const RotatedRect rect, DetectOnCopy(job, settings));
    widths[t / 2] = rect.RotWidth;
    // For a page 1700 wide and a tolerance of 10, a width of 1710 or more goes on to the next
    // threshold, 1690 to 1709 is tight, and anything below 1690 ends the sweep. The narrow width
    // is recorded before the break, so it is penalised too.
    if (rect.RotWidth < job.page_width - job.tolerance) break;
    if (rect.RotWidth >= job.page_width + job.tolerance) continue;
    if (!outcome.found) {
      outcome.found = true;
      first = best = settings;
      best_confidence = rect.CropConfidence;
    } else if (rect.CropConfidence > best_confidence && best_confidence <= job.good_crop_confidence) {
      // With a good confidence of 70 and tight detections of 60, 70, 80 and 90, this moves to 70
      // and to 80 and then stays, because 80 is already above 70.
      best = settings;
      best_confidence = rect.CropConfidence;
    }
  }
  // If no tight detection was confident enough, the lowest tight threshold is preferred to the
  // most confident one. If none was tight, `first` still holds the settings the sweep began with.
  settings = best_confidence >= job.good_crop_confidence ? best : first;
  // Detects once more because the last detection of the loop usually belongs to another threshold
  // than the chosen one; the caller reports this width when nothing was found.
  YELM_ASSIGN(outcome.rect, DetectOnCopy(job, settings));
  settings.scan.corner_mask_rad = 0;
  return outcome;
}

// The error-sum thresholds, in the order in which they are compared.
std::array<int*, 4> ErrorSums(PageDetectSettings& s) {
  // The pointers lead into `s`, so they show later changes to it and must not outlive it.
  return {&s.window.color_stats_error_sum_thr.white, &s.window.color_stats_error_sum_thr.black,
          &s.window.gray_stats_error_sum_thr.white, &s.window.gray_stats_error_sum_thr.black};
}

struct SearchContext {
  const ProfilerParameters& parameters;
  const PageDetectSettings& reference;
  const ProfilerLog& log;
};

// Gives a percentage that is applied to the reference's error sums. On a dark backing the two
// coefficients multiply: 150 and 120 give 180.
int SensitivityOf(const SearchContext& context, const PageDetectSettings& settings) {
  const ProfilerParameters& p = context.parameters;
  return ActiveThresholds(settings).white < kUndecided ? p.SENSITIVITY_COE_BLACK_TO_WHITE * p.COE_ERROR_SUM_THR / 100
                                                       : p.COE_ERROR_SUM_THR;
}

int ReportedErrorSum(PageDetectSettings& settings, bool color) {
  return SweptThreshold(settings, color, ActiveThresholds(settings).white >= kUndecided);
}

// Expects `settings` as the sweep with shadow removal left them. This sweep therefore starts at
// the threshold found there and tries no lower one. On return `settings` hold whichever variant
// won.
Status TryWithoutShadowRemoval(const SearchContext& context, const SweepJob& job, PageDetectSettings& settings,
                               SweepWidths& widths) {
  const ProfilerParameters& p = context.parameters;
  const int k = SensitivityOf(context, settings);
  PageDetectSettings with_shadows = settings;
  settings.shadows.Remove_Shadows = false;
  YELM_ASSIGN(const SweepOutcome outcome, SweepErrorSumThreshold(job, settings, widths));
  if (outcome.found) {
    context.log.Sayf("Min error_sum_thr = %3d without shadow removal\n", ReportedErrorSum(settings, job.color));
  } else {
    context.log.Say("Page could not be found tightly enough without shadow removal --> shadow removal is advisable\n");
  }
  // `ErrorSums` needs settings it may point into for writing, and the context's reference is
  // const, hence the copy.
  PageDetectSettings reference = context.reference;
  const std::array<int*, 4> without = ErrorSums(settings);
  const std::array<int*, 4> with = ErrorSums(with_shadows);
  const std::array<int*, 4> of_reference = ErrorSums(reference);
  const int d = p.MAX_SENSITIVITY_DIFF;
  for (int i = 0; i < 4; ++i) {
    const int n = *without[i];
    const int y = *with[i];
    // Two ways to call the rise too large. With d = 10, a sum going from 20 to 32 exceeds the
    // first margin and counts only if 32 also exceeds the scaled reference; a rise of 16 or more
    // exceeds 15 * 10 / 10 and counts whatever the reference is.
    if ((n > y + d && n > *of_reference[i] * k / 100) || n - y > 15 * d / 10) {
      context.log.Sayf(
          "Very large difference in error_sum_thr = %3d without shadow removal --> shadow removal is "
          "advisable\n",
          n - y);
      settings = with_shadows;
      SetShadowRemoval(true, settings);
      return kOk;
    }
  }
  // After a sweep that found nothing the thresholds equal the starting ones, so the comparison
  // above sees no difference and the failure has to be handled separately.
  if (!outcome.found) {
    settings = with_shadows;
    SetShadowRemoval(true, settings);
  }
  return kOk;
}

Status SearchWithShadowRemoval(const SearchContext& context, const SweepJob& job, PageDetectSettings& settings,
                               ProfilerTarget& target, int level) {
  const int k = SensitivityOf(context, settings);
  SetShadowRemoval(true, settings);
  YELM_ASSIGN(const SweepOutcome outcome, SweepErrorSumThreshold(job, settings, target.widths_shadow[level]));
  const double dpi = job.image.x_dpi();
  // Without a tight result the plain sweep is skipped and `widths_plain` of this level is not
  // written. This still returns kOk, so the remaining targets are searched.
  if (!outcome.found) {
    const int r = outcome.rect.RotWidth;
    const int w = target.page_width;
    context.log.Sayf(
        "Page could not be found tightly enough with derived settings:\n - width %s than expected by %d "
        "pixels (%4.2f\")\n",
        r > w ? "greater" : "smaller", std::abs(r - w), std::abs(r - w) / dpi);
    return kOk;
  }
  const int x = ReportedErrorSum(settings, job.color);
  PageDetectSettings reference = context.reference;
  if (x > ReportedErrorSum(reference, job.color) * k / 100) {
    context.log.Sayf("Very high necessary error_sum_thr %d even with shadow removal\n", x);
  } else {
    context.log.Sayf("Min error_sum_thr = %3d with    shadow removal\n", x);
  }
  return TryWithoutShadowRemoval(context, job, settings, target.widths_plain[level]);
}

Status SearchTargetSettings(const SearchContext& context, ImageView image, ProfilerTarget& target, int level) {
  // A reference into the target, so the sweeps leave their result where the class decision later
  // reads it.
  PageDetectSettings& settings = target.level_settings[level];
  SweepJob job{.image = image,
               .page_width = target.page_width,
               .tolerance = ToleranceOf(context.parameters, image.x_dpi()),
               .good_crop_confidence = context.parameters.GOOD_CROP_CONF,
               .color = target.is_color};
  if (settings.use_image == WorkImage::kOriginal) return SearchWithShadowRemoval(context, job, settings, target, level);
  if (settings.use_image == WorkImage::kEdgeMap) {
    const BackgroundThresholds& levels = settings.background.original;
    // The edge map does not depend on the swept threshold, so it is computed once. `job.edge_map`
    // only views `edges`, which is why the search has to run inside this block.
    YELM_ASSIGN(const Image edges, ComputeEdgeMap(image, {levels.dark, levels.bright}));
    job.edge_map = edges;
    settings.window.bright_window = 255;
    return SearchWithShadowRemoval(context, job, settings, target, level);
  }
  settings.window.bright_window = 255;
  settings.shadows.Remove_Shadows = false;
  bool found = false;
  // The contrast sweep runs only on a backing known to be white; otherwise the target counts as
  // not found and its widths are not written.
  if (settings.background.original.white > kUndecided) {
    YELM_ASSIGN(const SweepOutcome outcome, SweepErrorSumThreshold(job, settings, target.widths_plain[2]));
    found = outcome.found;
  }
  if (!found) context.log.Say("Page could not be found in the binarized image\n");
  return kOk;
}

// The first target of a class replaces the base settings and the later ones widen them. A class
// without targets keeps `candidate_base`.
void MergeTargetSettings(int level, ProfilerState& state) {
  std::array<bool, kProfilerClasses> seen{};
  for (int k = 0; k < kProfilerClasses; ++k) state.table[SlotOf(k, level)] = state.candidate_base;
  for (const ProfilerTarget& target : state.targets) {
    const int k = target.profiler_class();
    PageDetectSettings& slot = state.table[SlotOf(k, level)];
    if (!seen[k]) {
      slot = target.level_settings[level];
      seen[k] = true;
    } else {
      MergeClassSettings(target.is_color, target.level_settings[level], slot);
    }
  }
}

struct ClassPenalties {
  int targets = 0;
  SweepWidths plain{};
  SweepWidths shadow{};
};

// Charges each threshold step for missing this target's width. For a page 1700 wide and a
// tolerance of 10, a width of 1720 costs `WEI_STUCK` and 1680 costs `WEI_CROP_IN`, as does the 0
// of a step that was not swept. Summed over a class, a low total marks a threshold that suits many
// of its targets.
void AddPenalties(const ProfilerParameters& p, const SweepWidths& widths, const ProfilerTarget& target,
                  SweepWidths& penalties) {
  const int tolerance = ToleranceOf(p, target.dpi);
  for (int j = 0; j < kSweepSteps; ++j) {
    if (widths[j] > target.page_width + tolerance) penalties[j] += p.WEI_STUCK;
    if (widths[j] < target.page_width - tolerance) penalties[j] += p.WEI_CROP_IN;
  }
}

struct Least {
  int penalty = INT_MAX;
  int threshold = 0;
};
// Among equal penalties the first one wins, which is the lowest threshold: 5, 3, 3 gives penalty 3
// at index 1, so threshold 2.
Least LeastOf(const SweepWidths& penalties) {
  const auto lowest = std::ranges::min_element(penalties);
  return {*lowest, 2 * static_cast<int>(lowest - penalties.begin())};
}

void ChooseShadowRemoval(const SearchContext& context, Least plain, Least shadow, PageDetectSettings& slot) {
  const int d = context.parameters.MAX_SENSITIVITY_DIFF;
  // The lower penalty decides. On a tie, removal is switched on only if going without it needs a
  // much higher threshold; otherwise the slot keeps the flag of the settings it was filled with.
  if (shadow.penalty > plain.penalty) {
    slot.shadows.Remove_Shadows = false;
  } else if (shadow.penalty < plain.penalty) {
    slot.shadows.Remove_Shadows = true;
  } else {
    const PerBacking<int>& base = context.reference.window.color_stats_error_sum_thr;
    const int base_sum = base.On(ActiveThresholds(slot).white >= kUndecided);
    if ((plain.threshold > shadow.threshold + d &&
         plain.threshold > base_sum * context.parameters.COE_ERROR_SUM_THR / 100) ||
        plain.threshold - shadow.threshold > 15 * d / 10) {
      slot.shadows.Remove_Shadows = true;
    }
  }
}

void ChooseClassThresholds(const SearchContext& context, int level, ProfilerState& state) {
  std::array<ClassPenalties, kProfilerClasses> classes{};
  for (int k = 0; k < kProfilerClasses; ++k) state.table[SlotOf(k, level)] = state.candidate_base;
  for (const ProfilerTarget& target : state.targets) {
    ClassPenalties& of_class = classes[target.profiler_class()];
    // Everything but the threshold and the shadow removal comes from the class's first target.
    // That loses nothing of the merge, since each target's sweep started from the merged class
    // settings.
    if (of_class.targets++ == 0) state.table[SlotOf(target.profiler_class(), level)] = target.level_settings[level];
    AddPenalties(context.parameters, target.widths_plain[level], target, of_class.plain);
    if (level < 2) AddPenalties(context.parameters, target.widths_shadow[level], target, of_class.shadow);
  }
  for (int k = 0; k < kProfilerClasses; ++k) {
    if (classes[k].targets == 0) continue;
    PageDetectSettings& slot = state.table[SlotOf(k, level)];
    const Least plain = LeastOf(classes[k].plain);
    // Level 2 is swept without shadow removal only. The default penalty of INT_MAX makes that
    // variant lose against any lower plain penalty.
    const Least shadow = level < 2 ? LeastOf(classes[k].shadow) : Least{};
    ChooseShadowRemoval(context, plain, shadow, slot);
    const int threshold = slot.shadows.Remove_Shadows ? shadow.threshold : plain.threshold;
    SweptThreshold(slot, IsColorClass(k), ActiveThresholds(slot).white >= kUndecided) = threshold;
    state.least_penalties[SlotOf(k, level)] = std::min(plain.penalty, shadow.penalty);
    // Repeats the chosen flag through the setter so that the sides are filled in as well when
    // removal was switched on here.
    SetShadowRemoval(slot.shadows.Remove_Shadows, slot);
  }
}

}  // namespace

// Returns a reference into `settings`, through which the sweep also writes. The working image
// decides, not a level number; for a bitonal image the other two arguments have no effect.
int& SweptThreshold(PageDetectSettings& settings, bool color, bool white_backing) {
  if (settings.use_image == WorkImage::kBitonal) return settings.page_detect_contrast_thr;
  PerBacking<int>& sums = color ? settings.window.color_stats_error_sum_thr : settings.window.gray_stats_error_sum_thr;
  return white_backing ? sums.white : sums.black;
}

void MergeClassSettings(bool color, const PageDetectSettings& target, PageDetectSettings& merged) {
  for (const Side side : kSides) {
    merged.filler.correct[side] = std::max(merged.filler.correct[side], target.filler.correct[side]);
    merged.offsets[side] = std::max(merged.offsets[side], target.offsets[side]);
  }
  BackgroundModelSettings& m = merged.background;
  const BackgroundModelSettings& t = target.background;
  for (auto field : {&BackgroundModelSettings::max_corner_sigma1, &BackgroundModelSettings::max_corner_sigma2,
                     &BackgroundModelSettings::max_median_diff, &BackgroundModelSettings::max_sigma_diff}) {
    m.*field = std::max(m.*field, t.*field);
  }
  // A grey target fills only the first channel, so the others are left out of the merge.
  const int channels = color ? 3 : 1;
  if (color) m.max_bkg_gray_diff = std::max(m.max_bkg_gray_diff, t.max_bkg_gray_diff);
  for (auto group : {&BackgroundModelSettings::original, &BackgroundModelSettings::diff_image}) {
    for (int c = 0; c < channels; ++c) {
      (m.*group).bright[c] = std::max((m.*group).bright[c], (t.*group).bright[c]);
      (m.*group).dark[c] = std::min((m.*group).dark[c], (t.*group).dark[c]);
    }
  }
  int& streak = color ? merged.streaks.thr_streak_color_edge : merged.streaks.thr_streak_gray_edge;
  streak = std::max(streak, color ? target.streaks.thr_streak_color_edge : target.streaks.thr_streak_gray_edge);
  // Has to follow the merge of the bright bounds, which it reads. The window starts halfway
  // between the brightest bound and 255: 230 gives 242.
  if (ActiveThresholds(merged).white > kUndecided) {
    const Bgr& bright = ActiveThresholds(merged).bright;
    merged.window.bright_window =
        static_cast<uint8_t>((*std::max_element(bright.begin(), bright.begin() + channels) + 255) / 2);
  }
  uint8_t& white = m.original.white;
  const uint8_t other = t.original.white;
  // Two levels on the same side of `kUndecided` merge to the one nearer to it. Levels on opposite
  // sides, or one already undecided, give `kUndecided`, and no later target can move it away
  // again.
  if (white < kUndecided && other < kUndecided) {
    white = std::max(white, other);
  } else if (white > kUndecided && other > kUndecided) {
    white = std::min(white, other);
  } else {
    white = kUndecided;
  }
}

Status SearchPageDetectionLevel(int level, ProfilerState& state, const ProfilerLog& log) {
  // Must precede the loop, which overwrites the `level_settings` that the merge reads.
  MergeTargetSettings(level, state);
  log.Say("\nDetermining page detection settings\n");
  PageDetectSettings reference = state.candidate_base;
  reference.scan.step = {4, 1};
  const SearchContext context{state.parameters, reference, log};
  for (ProfilerTarget& target : state.targets) {
    log.Sayf("Target %s\n", target.name.c_str());
    YELM_ASSIGN(const ProfilerImage scan, ReadProfilerImage(target.name));
    PageDetectSettings& settings = target.level_settings[level];
    // All targets of a class start from the same settings, which makes their widths at equal
    // thresholds comparable.
    settings = state.table[SlotOf(target.profiler_class(), level)];
    settings.external.corners = target.corners;
    YELM_TRY(SearchTargetSettings(context, scan.image, target, level));
  }
  ChooseClassThresholds(context, level, state);
  std::array<int, kProfilerClasses> counts{};
  for (const ProfilerTarget& target : state.targets) ++counts[target.profiler_class()];
  for (const int k : kReportOrder) {
    // A penalty above 0 means that even the best threshold missed the width of at least one
    // target. Classes without targets are skipped because their penalty is not set by this search.
    if (counts[k] == 0 || state.least_penalties[SlotOf(k, level)] <= 0) continue;
    log.Sayf("WARNING: Preferred settings for %5s %5s: could not find page tightly in all targets\n",
             SideWord(IsFrontClass(k)), ModeWord(IsColorClass(k)));
  }
  return kOk;
}

// Level 2 must beat both others outright. Between 0 and 1 the lower penalty wins, then the lower
// warning maximum, then level 0: penalties 4, 4, 4 with warnings 3 and 1 give level 1.
int ChooseLevel(int highest_level, const LevelScores& scores) {
  const auto& b = scores.least_penalties;
  const auto& w = scores.warning_maxima;
  if (highest_level <= 0) return 0;
  if (highest_level >= 2 && b[2] < b[0] && b[2] < b[1]) return 2;
  if (b[1] != b[0]) return b[1] < b[0] ? 1 : 0;
  return w[1] < w[0] ? 1 : 0;
}

void ChooseProfileLevels(int highest_level, ProfilerState& state, const ProfilerLog& log) {
  log.Say("\n");
  // `warning_maxima` holds two entries per class, for levels 0 and 1; level 2 is judged by its
  // penalty alone.
  for (int k = 0; k < kProfilerClasses; ++k) {
    const LevelScores scores{
        {state.least_penalties[SlotOf(k, 0)], state.least_penalties[SlotOf(k, 1)], state.least_penalties[SlotOf(k, 2)]},
        {state.warning_maxima[2 * k], state.warning_maxima[2 * k + 1]}};
    state.chosen_levels[k] = ChooseLevel(highest_level, scores);
  }
}

}  // namespace yelm
