/*
 * Turns pixels and small windows of an image into a description of the backing: typical levels
 * from histograms, and extremes from ranked windows. The usual order is to fill
 * BackgroundHistograms, convert them with StatsFromHistograms, then call WidenBackgroundRanges for
 * each window, since the conversion starts from ranges that have seen nothing.
 * MeasureBackgroundNearPoint runs that sequence on a patch, and two other functions build a model
 * from fixed levels without any pixels.
 */
#include "pagedetect/background/background_stats.h"

#include <cstdlib>

namespace yelm {
namespace {

constexpr int kPatchSide = 21;
constexpr int kPatchGap = 10;
// A side of 21 is five steps of 4 plus one, so the samples reach both edges of the patch: 6 x 6 =
// 36 of them.
constexpr int kPatchPitch = 4;
constexpr int kSaturatedColour = 255;  // as a tolerance, keeps out only the purest colours

constexpr LevelRange Exactly(int level) { return {level, level, level}; }

// Leaves `value` alone. An unused range has min 255 and max 0, so the first level becomes both
// extremes.
void Widen(LevelRange& range, int level) {
  range.min = std::min(range.min, level);
  range.max = std::max(range.max, level);
}

// Red may differ by twice the tolerance. With 20, blue 100, green 110 and red 135 pass, but a blue
// and green exactly 20 apart do not.
bool IsNearlyGray(const uint8_t* pixel, int tolerance) {
  return std::abs(pixel[kBlue] - pixel[kGreen]) < tolerance && std::abs(pixel[kBlue] - pixel[kRed]) < 2 * tolerance &&
         std::abs(pixel[kGreen] - pixel[kRed]) < 2 * tolerance;
}

// For a point at x = 100 the patch spans 69 to 89 on a near vertical side and 110 to 130 on a far
// one, centred on the point in the other direction. Clamping lets each sample be a window centre,
// though near an edge the patch may then move closer to the point or cover it. The centres must
// span at least 21 pixels each way, or the clamp bounds would cross.
Rect PatchBeside(ImageView image, PixelPoint point, Side side) {
  const int across = IsNearSide(side) ? -kPatchGap - kPatchSide : kPatchGap;
  const int along = -kPatchSide / 2;
  const Rect centres = WindowCentres(image);
  const int left =
      std::clamp(point.x + (IsVertical(side) ? across : along), centres.left, centres.right - kPatchSide + 1);
  const int top =
      std::clamp(point.y + (IsVertical(side) ? along : across), centres.top, centres.bottom - kPatchSide + 1);
  return BoundsOf({kPatchSide, kPatchSide}).Shifted(left, top);
}

template <typename Visit>
void ForEachPatchSample(const Rect& patch, Visit visit) {
  for (int y = patch.top; y <= patch.bottom; y += kPatchPitch) {
    for (int x = patch.left; x <= patch.right; x += kPatchPitch) visit(PixelPoint{x, y});
  }
}

}  // namespace

Bgr BackgroundColourStats::medians() const {
  return {ClampToByte(channels[kBlue].median.value), ClampToByte(channels[kGreen].median.value),
          ClampToByte(channels[kRed].median.value)};
}

// Green weighs most: blue 100, green 200 and red 150 give (1400 + 300 + 100) / 10 = 180.
int BackgroundColourStats::brightness() const {
  return (7 * channels[kGreen].median.value + 2 * channels[kRed].median.value + channels[kBlue].median.value) / 10;
}

BackgroundColourStats SetUniformBackgroundStats(int level) {
  BackgroundColourStats stats;
  stats.channels.fill({Exactly(level), Exactly(level), Exactly(level), Exactly(0), 0});
  return stats;
}

// Thresholds of 180 and 240 give a median of 210, a low of 180, a high of 240, a spread of 30 and
// a histogram spread of 15.
BackgroundColourStats SetBackgroundModelFromThresholds(const BackgroundThresholds& thresholds) {
  BackgroundColourStats stats;
  for (const int channel : {kBlue, kGreen, kRed}) {
    const int dark = thresholds.dark[channel];
    const int bright = thresholds.bright[channel];
    const int spread = (bright - dark) / 2;
    stats.channels[channel] = {Exactly((dark + bright) / 2), Exactly(dark), Exactly(bright), Exactly(spread),
                               spread / 2};
  }
  return stats;
}

void WidenBackgroundRanges(ImageView image, PixelPoint centre, BackgroundColourStats& stats) {
  if (image.is_bitonal() || !WindowCentres(image).Contains(centre.x, centre.y)) return;
  const RankedWindows windows = RankNeighbourhood7x3(image, centre);
  for (int channel = 0; channel < LevelChannels(image); ++channel) {
    const WindowRanks ranks = windows[channel];
    BackgroundChannelStats& ranges = stats.channels[channel];
    Widen(ranges.median, ranks.median);
    Widen(ranges.low, ranks.low);
    Widen(ranges.high, ranks.high);
    Widen(ranges.spread, ranks.spread());
  }
}

// On a tie, or with no pixels at all, the result is a default summary.
MedianAndSpread BackgroundHistograms::Summary(int channel) const {
  return count > black_count ? GetHistogramMedianAndSpread(count, levels[channel]) : MedianAndSpread();
}

void BackgroundHistograms::Add(const BackgroundHistograms& other) {
  count += other.count;
  black_count += other.black_count;
  for (const int channel : {kBlue, kGreen, kRed}) {
    for (int level = 0; level < Count(levels[channel]); ++level) levels[channel][level] += other.levels[channel][level];
  }
}

// A pixel that raises `count` also adds one level to each channel in use, which lets Summary take
// `count` as the histogram total.
void AddPixelToBackgroundHistograms(ImageView image, PixelPoint pixel, int tolerance,
                                    BackgroundHistograms& histograms) {
  if (image.is_bitonal()) {
    if (IsBlack(image.row(pixel.y), pixel.x)) {
      ++histograms.black_count;
      return;
    }
    ++histograms.levels[0][kWhite];
  } else {
    const uint8_t* levels = image.pixel(pixel.x, pixel.y);
    if (image.is_color() && !IsNearlyGray(levels, tolerance)) return;
    for (int channel = 0; channel < LevelChannels(image); ++channel) ++histograms.levels[channel][levels[channel]];
  }
  ++histograms.count;
}

// The step must be positive or the loop would not end. A margin of half the height or more gives
// empty histograms.
BackgroundHistograms SampleFirstColumn(ImageView image, int margin, int step) {
  BackgroundHistograms histograms;
  for (int y = margin; y < image.height() - margin; y += step) {
    // Two levels differ by at most 255, so a tolerance of 256 admits any colour.
    AddPixelToBackgroundHistograms(image, {0, y}, kSaturatedColour + 1, histograms);
  }
  return histograms;
}

BackgroundColourStats StatsFromHistograms(ImageView image, const BackgroundHistograms& histograms) {
  BackgroundColourStats stats;
  for (const int channel : {kBlue, kGreen, kRed}) {
    // A grey image repeats its only channel in all three, so that medians() and brightness() work
    // on it too.
    const MedianAndSpread summary = histograms.Summary(image.is_color() ? channel : 0);
    stats.channels[channel].median.value = summary.median;
    stats.channels[channel].hist_spread = summary.spread;
  }
  return stats;
}

BackgroundColourStats MeasureBackgroundNearPoint(ImageView image, PixelPoint point, Side side) {
  // The minimum of 42 pixels also leaves room for the clamping in PatchBeside.
  if (image.is_bitonal() || std::min(image.width(), image.height()) < 2 * kPatchSide) return {};
  const Rect patch = PatchBeside(image, point, side);
  BackgroundHistograms histograms;
  ForEachPatchSample(patch,
                     [&](PixelPoint at) { AddPixelToBackgroundHistograms(image, at, kSaturatedColour, histograms); });
  BackgroundColourStats stats = StatsFromHistograms(image, histograms);
  ForEachPatchSample(patch, [&](PixelPoint at) { WidenBackgroundRanges(image, at, stats); });
  return stats;
}

}  // namespace yelm
