/*
 * Sums up an image's grey levels and derives from them the thresholds worth trying. The histogram
 * must be computed first, as the other two functions use its levels, mean and largest count.
 */
#include "barcode/engine/search/histogram.h"

#include "barcode/engine/lines/edge_line.h"

namespace yelm::engine {
namespace {

constexpr int kThresholdStep = 24;
constexpr int kNegligibleShare = 1024;  // one in so many of the commonest level's pixels

}  // namespace

// Appends to the levels in rising order, so it should run once for a histogram. An image without
// pixels gets the start threshold as its mean.
void OKU_ComputeHistogram(OKU_Histogram& histogram) {
  int64_t pixels = 0;
  int64_t level_sum = 0;
  for (int level = 0; level < Count(histogram.counts); ++level) {
    const int64_t count = histogram.counts[level];
    if (count > 0) histogram.levels.push_back(level);
    pixels += count;
    level_sum += count * level;
  }
  histogram.largest_count = std::ranges::max(histogram.counts);
  histogram.mean = pixels > 0 ? static_cast<int>(level_sum / pixels) : kStartThreshold;
  histogram.computed = true;
}

int OKU_TwoLevelThreshold(const OKU_Histogram& histogram, int threshold) {
  const Vector<int>& levels = histogram.levels;
  if (!histogram.has_two_levels() || (levels[0] < threshold && threshold < levels[1])) return threshold;
  // Levels 0 and 100 with a threshold of 128 give 50, which parts them.
  return (levels[0] + levels[1]) / 2;
}

Vector<int> OKU_ListHistogramThresholds(const OKU_Histogram& histogram) {
  Vector<int> thresholds;
  const auto add_if_new = [&](int threshold, int previous) {
    const Span band = threshold > previous ? Span{previous + 1, threshold} : Span{threshold, previous - 1};
    // Without a noticeable number of pixels in between, the new threshold would split the image
    // much like the previous one. If the commonest level has 102400 pixels, some level in the band
    // needs more than 100.
    if (std::ranges::any_of(std::span(histogram.counts).subspan(band.first, band.length()),
                            [&](int count) { return count > histogram.largest_count / kNegligibleShare; })) {
      thresholds.push_back(threshold);
    }
  };
  add_if_new(histogram.mean, kStartThreshold);
  // Moves outwards in both directions, so thresholds close to the start come first.
  for (int distance = kThresholdStep; distance < kStartThreshold; distance += kThresholdStep) {
    add_if_new(kStartThreshold + distance, kStartThreshold + distance - kThresholdStep);
    add_if_new(kStartThreshold - distance, kStartThreshold - distance + kThresholdStep);
  }
  return thresholds;
}

}  // namespace yelm::engine
