// The colour of the scanner's backing in a band around a page that has been found.
#pragma once

#include <array>

#include "core/image.h"
#include "pagedetect/background/level_statistics.h"
#include "records/page_detect_results.h"

namespace yelm {

struct BandChannelStatistics {
  MedianAndSpread pixels;
  HistogramTails tails;
  int cell_median_range = 0;  // how much the medians of one-inch cells differ, plus 1; -999 without a full cell
  // Over the ranks of each sample's window.
  MedianAndSpread local_median;
  MedianAndSpread local_low;
  MedianAndSpread local_high;
  MedianAndSpread local_range;
};

struct BandStatistics {
  int sample_count = 0;
  int step = 1;  // as asked for
  std::array<BandChannelStatistics, 3> channels;
};

// With a step of 0, about a thousand samples from between one and two margins outside the page. With any other, all of
// the backing that is a margin away from both the page and the image's border is sampled at that step.
BandStatistics ComputeBackgroundBandStatistics(ImageView image, const Tetragon& page, int margin, int step);

// Marks the record as filled; its levels change only the first time, and only given enough samples.
void FillScannerBkgInfo(const BandStatistics& band, int bits, ScannerBkgInfo& info);

}  // namespace yelm
