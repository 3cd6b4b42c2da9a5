/*
 * Derives background thresholds, border offsets, corner tolerances and error sums from the backing
 * seen beside each target's known page, and counts the values that look doubtful. Each target is
 * read and handled at level 0 on the scan, at level 1 on its edge map, and at level 2 as a copy of
 * level 0. Within a level, the band's statistics come first, then the probing inwards from each
 * side, then the values that depend on both. The settings record is the shared state: its offsets
 * change from units to pixels and back on the way, so the steps cannot be reordered freely.
 */
#include "pagedetect/profiler/background_settings.h"

#include <algorithm>
#include <cmath>

#include "imaging/filters/background_maps.h"
#include "imaging/geometry/tetragon.h"
#include "pagedetect/background/background_stats.h"
#include "pagedetect/background/band_statistics.h"
#include "pagedetect/profiler/profiler_files.h"

namespace yelm {
namespace {

constexpr int kUndecided = BackgroundThresholds::kUndecided;
constexpr int kThresholdMargin = 4;   // levels beyond the band's tails that still count as backing
constexpr int kMatchesToStop = 5;     // consecutive probes like the band that end a side's search
constexpr int kTopClearance = 10;     // pixels below the filler band that show a backing above the page
constexpr int kLeastCornerBlock = 8;  // pixels
constexpr int kSmallCornerSamples = 12;

// What one derivation is given.
struct ThresholdJob {
  const ProfilerParameters& parameters;
  ImageView image;
  const Tetragon& page;
  // Read here just for the number of corner samples; the record being filled is passed separately.
  const PageDetectSettings& reference;
  // Distinct from the offsets already in the settings record, which on entry give the width of the
  // band beside the page.
  PerSide<int> probe_offsets;  // units, where the search for each side's border starts
};

struct ThresholdFindings {
  int variability = 0;  // the band's largest spread
  int streak = 0;       // the larger of its largest spread and the largest difference between its cells
  // Blue comes first, as the warnings print entries 2, 1, 0 as RGB. A one-channel image sets the
  // first entry and leaves the others at zero.
  Bgr medians{};
};

// Grows the block's side slowly with the sample count by finding the least k with (k + 2) * (k +
// 6) >= samples. For 40 samples, k = 2 gives 32 and k = 3 gives 45, so the side is 8 + 3 = 11
// pixels. At 12 samples or fewer k would be 0, hence the separate case.
int CornerBlockSize(int samples) {
  if (samples <= kSmallCornerSamples) return kLeastCornerBlock;
  int k = 1;
  while ((k + 2) * (k + 6) < samples) ++k;
  return kLeastCornerBlock + k;
}

// Picks the white threshold from whichever side of kUndecided the limits lie on. A backing that is
// dark in each channel takes its highest bright limit, a light one its lowest dark limit. When the
// limits straddle kUndecided, white keeps the value it had, so callers must not rely on it being
// renewed.
void SetWhiteFromLimits(int channels, BackgroundThresholds& thresholds) {
  const auto dark = std::span(thresholds.dark).first(channels);
  const auto bright = std::span(thresholds.bright).first(channels);
  if (std::ranges::max(bright) < kUndecided) {
    thresholds.white = std::ranges::max(bright);
  } else if (std::ranges::min(dark) > kUndecided) {
    thresholds.white = std::ranges::min(dark);
  }
}

// Gives the unused channels the same limits as the first one, so that a reader of all three
// entries gets consistent values for a gray image.
void CopyFirstChannel(int channels, BackgroundThresholds& thresholds) {
  if (channels != 1) return;
  thresholds.dark.fill(thresholds.dark[kBlue]);
  thresholds.bright.fill(thresholds.bright[kBlue]);
}

// The backing's pixels on one row or column, a margin away from the page and from the image's border.
struct LineSamples {
  int count = 0;
  std::array<LevelCounts, 3> levels{};

  void Add(const uint8_t* pixel, int channels) {
    ++count;
    for (int c = 0; c < channels; ++c) ++levels[c][pixel[c]];
  }
};

LineSamples SampleRowOutsidePage(ImageView image, int row, const Tetragon& page, int margin, int step) {
  LineSamples samples;
  const Span span = GetTetragonRowSpan(page, row);
  // A row where the page's span has no width or leaves the image gives no samples, which
  // ProbeBorderOffsets then counts as like the band.
  if (!(0 <= span.first && span.first < span.last && span.last < image.width())) return samples;
  const int channels = LevelChannels(image);
  for (int x = margin; x < span.first; x += step) samples.Add(image.pixel(x, row), channels);
  for (int x = span.last; x < image.width() - margin; x += step) samples.Add(image.pixel(x, row), channels);
  return samples;
}

LineSamples SampleColumnOutsidePage(ImageView image, int column, const Tetragon& page, int margin, int step) {
  LineSamples samples;
  const int channels = LevelChannels(image);
  // The page's span is looked up anew for each row, since a tilted page can cover the column in
  // some rows and leave it free in others.
  for (int y = margin; y < image.height() - margin; y += step) {
    const Span span = GetTetragonRowSpan(page, y);
    if (column < span.first || column > span.last) samples.Add(image.pixel(column, y), channels);
  }
  return samples;
}

// The line of the image that lies p pixels in from a side.
LineSamples SampleLine(ImageView image, Side side, int p, const Tetragon& page, int margin, int step) {
  switch (side) {
    case Side::kTop:
      return SampleRowOutsidePage(image, p, page, margin, step);
    case Side::kBottom:
      // Here p = 0 is the last row, so offsets count inwards from the bottom just as they do from
      // the top.
      return SampleRowOutsidePage(image, image.height() - 1 - p, page, margin, step);
    case Side::kLeft:
      return SampleColumnOutsidePage(image, p, page, margin, step);
    default:
      return SampleColumnOutsidePage(image, image.width() - 1 - p, page, margin, step);
  }
}

// Holds the band by reference, so the statistics must outlive the view.
struct BandView {
  const BandStatistics& band;
  int channels;
  int tolerance;  // levels by which a probe may differ beyond the spreads
};

// Moves each side's offset past the last line that does not look like the band. A line without samples, which the
// page covers from one margin to the other, says nothing against the backing and counts as like it.
void ProbeBorderOffsets(const ThresholdJob& job, const BandView& view, const Tetragon& page, int margin,
                        PageDetectSettings& settings) {
  constexpr Side kProbeOrder[] = {Side::kTop, Side::kBottom, Side::kLeft, Side::kRight};
  BackgroundThresholds& group = ActiveThresholds(settings);
  for (const Side side : kProbeOrder) {
    int matches = 0;
    for (int p = settings.offsets[side]; p < margin && matches < kMatchesToStop; ++p) {
      const LineSamples line = SampleLine(job.image, side, p, page, margin, job.parameters.SAMPLING_STEP);
      ChannelMeasures measured{.channels = view.channels};
      bool like_band = true;
      // Without samples the loop is skipped, so like_band stays true and the measures stay zero.
      for (int c = 0; c < view.channels && line.count > 0; ++c) {
        const MedianAndSpread probe = GetHistogramMedianAndSpread(line.count, line.levels[c]);
        const MedianAndSpread& band = view.band.channels[c].pixels;
        measured.medians[c] = static_cast<uint8_t>(probe.median);
        measured.spreads[c] = static_cast<uint8_t>(std::min(probe.spread, 255));
        // Half of both spreads is allowed on top of the tolerance. With a band at median 20 and
        // spread 6, a probe at 35 with spread 4 and a tolerance of 8, the difference 15 exceeds 5
        // + 8 = 13 and the line is unlike. One such channel is enough. The comparison uses the
        // fixed band statistics, so widening the thresholds below does not make later lines match
        // more easily.
        if (std::abs(probe.median - band.median) > (band.spread + probe.spread) / 2 + view.tolerance) like_band = false;
      }
      if (!like_band) {
        settings.offsets[side] = p;
        // The matches must be consecutive, so a single unlike line starts the count again.
        matches = 0;
        continue;
      }
      ++matches;
      // A line without samples must not get here: its zero medians would pull the dark limits down
      // to 0.
      if (IsVertical(side) && line.count > 0) WidenBackgroundThresholds(job.parameters, measured, group);
    }
  }
}

void SetGrayDifference(const ProfilerParameters& parameters, const BandStatistics& band, PageDetectSettings& settings) {
  const auto term = [&](int i, int j) {
    const MedianAndSpread& a = band.channels[i].pixels;
    const MedianAndSpread& b = band.channels[j].pixels;
    return std::abs(a.median - b.median) + std::max(a.spread, b.spread) * parameters.COE_BKG_GRAY_DIFF / 100;
  };
  // The pair of channels 0 and 1 counts in full, the two pairs with channel 2 by half. With
  // medians 30, 34, 42, spreads of 4 and a coefficient of 100, the terms are 8, 16 and 12, and the
  // result is max(8, 16 / 2) = 8 before the margin is added.
  const int widest = std::max(term(0, 1), std::max(term(0, 2), term(1, 2)) / 2);
  settings.background.max_bkg_gray_diff =
      static_cast<uint8_t>(std::clamp(widest + parameters.BKG_GRAY_DIFF_MARGIN, 0, 255));
}

// The four blocks of the backing just inside the offsets at the image's corners.
void SetCornerTolerances(const ProfilerParameters& parameters, ImageView image, int block,
                         PageDetectSettings& settings) {
  const PerSide<int>& o = settings.offsets;
  // The offsets must be in pixels here. With a width of 1000, a right offset of 6 and a block of
  // 9, the right-hand blocks cover columns 985 to 993, and the six columns beyond them are left
  // out.
  const int rows[] = {o.top, image.height() - o.bottom - block};
  const int columns[] = {o.left, image.width() - o.right - block};
  std::array<BackgroundHistograms, 4> corners;
  for (int i = 0; i < 4; ++i) {
    // Block i takes its column from i % 2 and its row from i / 2, so the order is top left, top
    // right, bottom left, bottom right. The rectangle includes its last row and column, hence the
    // - 1.
    const Rect area = Rect{columns[i % 2], rows[i / 2], columns[i % 2] + block - 1, rows[i / 2] + block - 1}.ClippedTo(
        image.bounds());
    for (int y = area.top; y <= area.bottom; ++y) {
      for (int x = area.left; x <= area.right; ++x) {
        // Uses the gray difference limit from the same record, so for colour images
        // SetGrayDifference has to run first.
        AddPixelToBackgroundHistograms(image, {x, y}, settings.background.max_bkg_gray_diff, corners[i]);
      }
    }
  }
  int spread = 0;
  int median_difference = 0;
  int spread_difference = 0;
  for (int c = 0; c < LevelChannels(image); ++c) {
    for (int i = 0; i < 4; ++i) {
      const MedianAndSpread a = corners[i].Summary(c);
      spread = std::max(spread, a.spread);
      // Each pair of corners is compared once; the largest difference over pairs and channels is
      // what the tolerance has to admit.
      for (int j = i + 1; j < 4; ++j) {
        const MedianAndSpread b = corners[j].Summary(c);
        median_difference = std::max(median_difference, std::abs(a.median - b.median));
        spread_difference = std::max(spread_difference, std::abs(a.spread - b.spread));
      }
    }
  }
  // Scales a measured value by a percentage and adds a fixed margin, so a perfectly even backing
  // still leaves some tolerance. With a coefficient of 150 and a margin of 2, a spread of 7 gives
  // 10 + 2 = 12, and max_corner_sigma2 becomes 22.
  const auto scaled = [&](int value) {
    return parameters.COE_MAX_CORNER_DIFF * value / 100 + parameters.CORNER_DIFF_MARGIN;
  };
  BackgroundModelSettings& model = settings.background;
  model.max_corner_sigma1 = scaled(spread);
  model.max_corner_sigma2 = model.max_corner_sigma1 + 10;
  model.max_median_diff = scaled(median_difference);
  model.max_sigma_diff = scaled(spread_difference);
}

void SetErrorSums(const ProfilerParameters& parameters, const BandView& view, bool color,
                  PageDetectSettings& settings) {
  int sum = 0;
  for (int c = 0; c < view.channels; ++c) {
    const BandChannelStatistics& s = view.band.channels[c];
    // Adds up how much four local measures vary within one channel; the worst channel then sets
    // the threshold for all of them.
    sum = std::max(sum, s.local_median.spread + s.local_low.spread + s.local_high.spread + s.local_range.spread);
  }
  const int threshold = parameters.COE_ERROR_SUM_THR * sum / 100;
  const int white = ActiveThresholds(settings).white;
  PerBacking<int>& sums = color ? settings.window.color_stats_error_sum_thr : settings.window.gray_stats_error_sum_thr;
  // Just the sum for the backing's own polarity is replaced, and the other keeps its incoming
  // value. A white threshold equal to kUndecided sets both. This needs the white threshold to be
  // settled, so it follows the probing.
  if (white >= kUndecided) sums.white = threshold;
  if (white <= kUndecided) sums.black = threshold;
}

// Converts pixels to 200ths of an inch, rounding up so that an offset never shrinks in the
// conversion: 7 pixels at 300 dpi are 4.67 units and become 5. The product is formed in 64 bits to
// avoid overflow.
int ToUnits(int pixels, int dpi) { return static_cast<int>((int64_t{pixels} * 200 - 1 + dpi) / dpi); }

// The band's levels: the thresholds, the filler variability and the streak thresholds.
void SetBandLevels(const ThresholdJob& job, const BandView& view, bool which_edge_map, PageDetectSettings& settings,
                   ThresholdFindings& findings) {
  const ProfilerParameters& p = job.parameters;
  int variability = 0;
  int streak = 0;
  BackgroundThresholds& group = ActiveThresholds(settings);
  for (int c = 0; c < view.channels; ++c) {
    const BandChannelStatistics& s = view.band.channels[c];
    variability = std::max(variability, s.pixels.spread);
    streak = std::max(streak, std::max(s.cell_median_range, s.pixels.spread));
    findings.medians[c] = static_cast<uint8_t>(s.pixels.median);
    // The limit lies beyond the band's tail by a share of the tail's length plus the fixed margin,
    // clamped to a byte. With a high of 40, a tail of 6 and a coefficient of 150, bright becomes
    // 40 + 9 + 4 = 53; a low of 20 with the same tail gives dark 20 - 9 - 4 = 7.
    group.bright[c] =
        static_cast<uint8_t>(std::min(255, s.tails.high + s.tails.high_tail * p.COE_BKG_VAR / 100 + kThresholdMargin));
    group.dark[c] =
        static_cast<uint8_t>(std::max(0, s.tails.low - s.tails.low_tail * p.COE_BKG_VAR / 100 - kThresholdMargin));
  }
  CopyFirstChannel(view.channels, group);
  SetWhiteFromLimits(view.channels, group);
  // Skipped for the edge map, whose spread does not describe the image; level 1 takes this value
  // from level 0 afterwards.
  if (!which_edge_map) settings.filler.filler_variability = std::min(variability - 1, p.MAX_FILLER_VARIABILITY);
  int& streak_threshold =
      view.channels == 3 ? settings.streaks.thr_streak_color_edge : settings.streaks.thr_streak_gray_edge;
  streak_threshold = p.COE_THR_STREAK_EDGE * streak / 100;
  findings.variability = variability;
  findings.streak = streak;
}

Result<ThresholdFindings> DeriveBackgroundThresholds(const ThresholdJob& job, bool which_edge_map,
                                                     PageDetectSettings& settings) {
  // The incoming offsets are in units and the left one gives the band's width, so it is read
  // before the offsets are replaced by the probe starts. From then until the last loop they hold
  // pixels, which the probing and the corner blocks need. Error sums and the bright window come
  // after the probing because it may widen the limits they read.
  const ProfilerParameters& p = job.parameters;
  const Resolution dpi = job.image.resolution();
  const int margin = UnitsToPixels(settings.offsets.left, dpi.x);
  Tetragon expanded = job.page;
  const Tetragon& c = job.page;
  const double slope = (c.bottom_left.x - c.top_left.x) / (c.bottom_left.y - c.top_left.y);
  // A negative amount grows the page outwards, so that samples keep clear of its edge. The factor
  // allows for the tilt of the left side: a slope of 0.75 gives 1.25, and a margin of 20 pixels
  // becomes 25.
  ShrinkTetragon(expanded, -TruncToInt(std::sqrt(1 + slope * slope) * margin));
  const BandStatistics band = ComputeBackgroundBandStatistics(job.image, expanded, margin, p.SAMPLING_STEP);
  if (band.sample_count == 0) return kDegenerate;  // no backing beside the page

  ThresholdFindings findings;
  const int channels = LevelChannels(job.image);
  // The tolerance is passed as 0 because it is not known yet: it comes from the streak value that
  // this call finds, and SetBandLevels does not read it.
  SetBandLevels(job, {band, channels, 0}, which_edge_map, settings, findings);
  settings.offsets = MarginsInPixels(job.probe_offsets, dpi);
  const BandView view{band, channels, std::max(findings.streak, p.MIN_THR_OFFSET_DIFF)};
  ProbeBorderOffsets(job, view, expanded, margin, settings);
  // The probing leaves the index of the last unlike line, so adding 1 steps just past it. The left
  // and right sides get two further columns of clearance.
  settings.offsets = {settings.offsets.left + 3, settings.offsets.right + 3, settings.offsets.top + 1,
                      settings.offsets.bottom + 1};
  if (channels == 3) SetGrayDifference(p, band, settings);
  SetCornerTolerances(p, job.image, CornerBlockSize(job.reference.background.stats_bkg_corner_samples), settings);
  SetErrorSums(p, view, channels == 3, settings);
  const BackgroundThresholds& group = ActiveThresholds(settings);
  // Halfway between the highest bright limit and full white: a limit of 53 gives (53 + 255) / 2 =
  // 154.
  settings.window.bright_window =
      static_cast<uint8_t>((*std::max_element(group.bright.begin(), group.bright.begin() + channels) + 255) / 2);
  for (const Side side : kSides) settings.offsets[side] = ToUnits(settings.offsets[side], dpi.x);
  return findings;
}

struct CheckInput {
  const ProfilerParameters& parameters;
  const PageDetectSettings& reference;
  const PageDetectSettings& derived;
  bool color;
  ThresholdFindings findings;
};

// Compares the derived values with fixed limits and with the reference scaled by the derivation's
// own percentages, logs a line for each that is out of range and returns their number. Warnings do
// not stop the derivation or change a setting.
int CheckBackgroundSettings(const CheckInput& in, const ProfilerLog& log) {
  const ProfilerParameters& p = in.parameters;
  const BackgroundModelSettings& ref = in.reference.background;
  const BackgroundModelSettings& got = in.derived.background;
  const int variability = in.findings.variability;
  const int white = ActiveThresholds(in.derived).white;
  const PerSide<int>& o = in.derived.offsets;
  const Bgr& m = in.findings.medians;
  int warnings = 0;
  const auto warn = [&](bool condition, const String& text) {
    if (!condition) return;
    ++warnings;
    log.Say(text);
  };
  warn(variability > p.MAX_BKG_VAR,
       Format("Scanner bkg variability = %3d > max recommended value of %3d\n", variability, p.MAX_BKG_VAR));
  // The backing counts as undetermined when its white threshold is no further from kUndecided than
  // the band's own spread.
  warn(kUndecided - variability <= white && white <= kUndecided + variability,
       in.color ? Format("Scanner bkg at median RGBs = %3d, %3d, %3d undetermined black/white\n", m[2], m[1], m[0])
                : Format("Scanner bkg at median = %3d undetermined black/white\n", m[0]));
  warn(std::max({o.left, o.right, o.top, o.bottom}) > p.MAX_OFFSET,
       Format("Scanner bkg offsets too large: left = %d, right = %d, top = %d, bottom = %d\n", o.left, o.right, o.top,
              o.bottom));
  // A spread of zero is reported just for a bright backing, with white above 220; an even dark one
  // passes without a warning.
  warn(variability == 0 && white > 220, "Scanner bkg variability = 0\n");
  const auto high = [&](int value, int reference, int percent, const char* name) {
    // With a reference of 10 and 150 percent, 15 still passes and 16 is reported.
    warn(value > reference * percent / 100, Format("Very high necessary %s %d\n", name, value));
  };
  if (in.color) {
    high(got.max_bkg_gray_diff, ref.max_bkg_gray_diff, p.COE_BKG_GRAY_DIFF, "max_bkg_gray_diff");
    high(in.derived.streaks.thr_streak_color_edge, in.reference.streaks.thr_streak_color_edge, p.COE_THR_STREAK_EDGE,
         "thr_streak_color_edge");
    high(in.derived.streaks.thr_streak_gray_edge, in.reference.streaks.thr_streak_gray_edge, p.COE_THR_STREAK_EDGE,
         "thr_streak_gray_edge");
  }
  high(got.max_median_diff, ref.max_median_diff, p.COE_MAX_CORNER_DIFF, "max_median_diff");
  high(got.max_sigma_diff, ref.max_sigma_diff, p.COE_MAX_CORNER_DIFF, "max_sigma_diff");
  high(got.max_corner_sigma1, ref.max_corner_sigma1, p.COE_MAX_CORNER_DIFF, "max_corner_sigma1");
  high(got.max_corner_sigma2, ref.max_corner_sigma2, p.COE_MAX_CORNER_DIFF, "max_corner_sigma2");
  if (warnings > 0) log.Say("\n");
  return warnings;
}

struct TargetJob {
  const BackgroundStage& stage;
  const ProfilerState& state;
  const PerSide<int>& correct;
  bool top;  // the page's top side lies below the image's top
};

Status DeriveTargetBackgroundSettings(const TargetJob& job, ImageView image, ProfilerTarget& target,
                                      const ProfilerLog& log) {
  const ProfilerParameters& p = job.state.parameters;
  PageDetectSettings reference = job.state.defaults;
  // These offsets set the width of the band to be measured, as DeriveBackgroundThresholds reads
  // the left one as its margin. The starts for the probing come from the defaults instead.
  reference.offsets = {p.TARGET_PAGE_OFFSET_LR, p.TARGET_PAGE_OFFSET_LR, p.TARGET_PAGE_OFFSET_TB,
                       p.TARGET_PAGE_OFFSET_TB};
  PageDetectSettings& level0 = target.level_settings[0];
  level0 = reference;
  level0.crop.overscan = job.top;
  level0.filler.correct = job.correct;
  target.warnings = {};
  const ThresholdJob thresholds{p, image, target.corners, reference, job.state.defaults.offsets};
  YELM_ASSIGN(const ThresholdFindings found0, DeriveBackgroundThresholds(thresholds, false, level0));
  // The later call with 8 can raise just the error sums, because the other floors are the same
  // fixed values and have been applied here.
  ApplyBackgroundSettingFloors(4, level0);
  target.warnings[0] = CheckBackgroundSettings({p, reference, level0, target.is_color, found0}, log);
  if (job.stage.highest_level >= 1) {
    YELM_ASSIGN(const Image edges, ComputeEdgeMap(image, {{0, 0, 0}, {255, 255, 255}}));
    PageDetectSettings& level1 = target.level_settings[1];
    level1 = reference;
    level1.filler.correct = job.correct;
    level1.crop.overscan = job.top;
    // Has to be set before the derivation, since it makes ActiveThresholds choose the edge map's
    // thresholds instead of the image's.
    level1.use_image = WorkImage::kEdgeMap;
    level1.window.bright_window = 255;
    const ThresholdJob on_edges{p, edges, target.corners, reference, job.state.defaults.offsets};
    YELM_ASSIGN(const ThresholdFindings found1, DeriveBackgroundThresholds(on_edges, true, level1));
    // The level-0 settings, which the level-1 ones then share their image thresholds with, are held to the higher
    // floor once an edge map is searched as well; the level-1 settings keep what their edge map gave.
    ApplyBackgroundSettingFloors(8, level0);
    level1.background.original = level0.background.original;
    level1.filler.filler_variability = level0.filler.filler_variability;
    target.warnings[1] = CheckBackgroundSettings({p, reference, level1, target.is_color, found1}, log);
  }
  if (job.stage.highest_level >= 2) {
    // Copied last, so that it includes the raised error sums. It gets no warning count of its own,
    // as its values are those of level 0.
    target.level_settings[2] = level0;
    target.level_settings[2].use_image = WorkImage::kBitonal;
  }
  return kOk;
}

void ReportProblems(const ProfilerState& state, const std::array<int, kProfilerClasses>& counts,
                    const ProfilerLog& log) {
  for (const int k : kReportOrder) {
    // The maxima are stored as two entries per class, level 0 then level 1; this report goes by
    // the level 0 entry.
    const int worst = state.warning_maxima[2 * k];
    if (counts[k] == 0 || worst <= 0) continue;
    log.Sayf("Image background in %5s %5s scans has problems; max warnings = %2d\n\n", SideWord(IsFrontClass(k)),
             ModeWord(IsColorClass(k)), worst);
  }
}

}  // namespace

// The result refers into the given record, so writing through it changes the settings. Anything
// but an edge map uses the image's own thresholds.
BackgroundThresholds& ActiveThresholds(PageDetectSettings& settings) {
  return settings.use_image == WorkImage::kEdgeMap ? settings.background.diff_image : settings.background.original;
}
const BackgroundThresholds& ActiveThresholds(const PageDetectSettings& settings) { return settings.work_thresholds(); }

void WidenImageBackgroundThresholds(const ProfilerParameters& parameters, const ChannelMeasures& measured,
                                    PageDetectSettings& settings) {
  BackgroundThresholds& thresholds = settings.background.original;
  // Widening may choose a new white threshold, so the old one is kept aside and put back.
  const uint8_t white = thresholds.white;
  WidenBackgroundThresholds(parameters, measured, thresholds);
  thresholds.white = white;
}

// Moves limits outwards and never inwards, so repeated calls with different lines add up. With a
// coefficient of 150, a median of 50 and a spread of 6 reach 9 levels each way: a bright limit of
// 53 rises to 59, while a dark limit of 7 stays, being below 41 already.
void WidenBackgroundThresholds(const ProfilerParameters& parameters, const ChannelMeasures& measured,
                               BackgroundThresholds& thresholds) {
  for (int c = 0; c < measured.channels; ++c) {
    const int reach = measured.spreads[c] * parameters.COE_BKG_VAR / 100;
    thresholds.bright[c] =
        static_cast<uint8_t>(std::min(255, std::max<int>(thresholds.bright[c], measured.medians[c] + reach)));
    thresholds.dark[c] =
        static_cast<uint8_t>(std::max(0, std::min<int>(thresholds.dark[c], measured.medians[c] - reach)));
  }
  CopyFirstChannel(measured.channels, thresholds);
  SetWhiteFromLimits(measured.channels, thresholds);
}

void ApplyBackgroundSettingFloors(int least_error_sum, PageDetectSettings& settings) {
  for (const Side side : kSides) settings.offsets[side] = std::max(settings.offsets[side], 2);
  BackgroundModelSettings& model = settings.background;
  model.max_bkg_gray_diff = std::max<uint8_t>(model.max_bkg_gray_diff, 4);
  model.max_corner_sigma1 = std::max(model.max_corner_sigma1, 8);
  // The floors of 8 and 18 keep the distance of 10 that SetCornerTolerances puts between the two
  // sigmas.
  model.max_corner_sigma2 = std::max(model.max_corner_sigma2, 18);
  for (int* value : {&model.max_median_diff, &model.max_sigma_diff, &settings.streaks.thr_streak_color_edge,
                     &settings.streaks.thr_streak_gray_edge}) {
    *value = std::max(*value, 4);
  }
  for (PerBacking<int>* sums :
       {&settings.window.gray_stats_error_sum_thr, &settings.window.color_stats_error_sum_thr}) {
    sums->black = std::max(sums->black, least_error_sum);
    sums->white = std::max(sums->white, least_error_sum);
  }
}

// Handles the targets in order and stops at the first failure. Targets done before it keep their
// new settings and warnings, but the summary by class is not written.
Status DeriveBackgroundSettings(const BackgroundStage& stage, ProfilerState& state, const ProfilerLog& log) {
  log.Say("\nDetermining background settings\n");
  state.warning_maxima = {};
  std::array<int, kProfilerClasses> counts{};
  for (ProfilerTarget& target : state.targets) {
    log.Sayf("Target %s\n", target.name.c_str());
    YELM_ASSIGN(const ProfilerImage scan, ReadProfilerImage(target.name));
    const PerSide<int>& correct = stage.correct[target.is_front ? 1 : 0];
    // Both upper corners must lie more than the clearance below the band: with correct.top at 0, a
    // corner at y = 10 is not enough.
    const bool top = target.corners.top_left.y > correct.top + kTopClearance &&
                     target.corners.top_right.y > correct.top + kTopClearance;
    if (const Status derived = DeriveTargetBackgroundSettings({stage, state, correct, top}, scan.image, target, log);
        !derived.ok()) {
      log.Say("ERROR determining background settings\n\n");
      return derived;
    }
    const int k = target.profiler_class();
    ++counts[k];
    for (int level = 0; level < 2; ++level) {
      // Keeps the worst count among the targets of a class, not their sum.
      state.warning_maxima[2 * k + level] = std::max(state.warning_maxima[2 * k + level], target.warnings[level]);
    }
  }
  ReportProblems(state, counts, log);
  return kOk;
}

}  // namespace yelm
