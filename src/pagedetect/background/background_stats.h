// What windows of the backing look like.
#pragma once

#include <algorithm>
#include <array>

#include "pagedetect/background/level_statistics.h"
#include "records/page_detect_settings.h"

namespace yelm {

// A typical value, and the extremes seen in windows of the backing. It starts out having seen none.
struct LevelRange {
  int min = 255;
  int value = 0;
  int max = 0;

  int DeviationOf(int level) const { return std::max({0, level - max, min - level}); }
};

struct BackgroundChannelStats {
  LevelRange median;
  LevelRange low;
  LevelRange high;
  LevelRange spread;
  int hist_spread = 0;
};

struct BackgroundColourStats {
  std::array<BackgroundChannelStats, 3> channels;  // for a grey image the first has the ranges, and all the median

  Bgr medians() const;
  int brightness() const;
};

BackgroundColourStats SetUniformBackgroundStats(int level);
BackgroundColourStats SetBackgroundModelFromThresholds(const BackgroundThresholds& thresholds);
// Takes in the window at `centre`, unless it sticks out of the image.
void WidenBackgroundRanges(ImageView image, PixelPoint centre, BackgroundColourStats& stats);

// Pixels that may be backing.
struct BackgroundHistograms {
  int count = 0;
  std::array<LevelCounts, 3> levels{};
  int black_count = 0;  // the black pixels of a bitonal image, which stay out of `count` and `levels`

  // Of the larger of the two groups.
  MedianAndSpread Summary(int channel) const;
  void Add(const BackgroundHistograms& other);
};

// A colour pixel counts only when it is grey within the tolerance.
void AddPixelToBackgroundHistograms(ImageView image, PixelPoint pixel, int tolerance, BackgroundHistograms& histograms);
// The first pixel of every `step`-th row between the margins, whatever its colour.
BackgroundHistograms SampleFirstColumn(ImageView image, int margin, int step);
// The medians and histogram spreads of the samples, with ranges that have seen no window.
BackgroundColourStats StatsFromHistograms(ImageView image, const BackgroundHistograms& histograms);

// Measures a patch of 21 by 21 pixels that lies ten pixels from the point, towards the given side of the image. An
// image under 42 pixels either way gives empty ranges.
BackgroundColourStats MeasureBackgroundNearPoint(ImageView image, PixelPoint point, Side side);

}  // namespace yelm
