/*
 * Computes a binarisation threshold for each column from the histogram of a window around it. The
 * window slides along the image, and a pass with wider windows follows while the smoothed and
 * capped thresholds still jump about. The passes share one buffer, so a column that a wider window
 * cannot judge falls back on the narrower one's result.
 */
#include "zones/fields/column_thresholds.h"

#include <numeric>

#include "imaging/color/level_counts.h"
#include "imaging/profile_extremes.h"
#include "imaging/smoothing.h"

namespace yelm {
namespace {

constexpr int kHistogramSmoothing = 8;  // levels to either side
constexpr int kMinWindowPixels = 10;
constexpr int kDarkestInk = 5;
constexpr int kMaxThreshold = 160;
constexpr int kCalmRange = 12;  // levels, within the width of a character

using Histogram = std::span<const int>;

// Returns the first level at which the running share exceeds the percentage. With 200 pixels,
// counts of 60 and 50 and 50 percent, the sum 110 passes 100 at level 1.
int LevelAbovePercent(Histogram counts, int64_t total, int percent) {
  int level = 0;
  for (int64_t sum = counts[0]; sum * 100 <= total * percent; sum += counts[level]) ++level;
  return level;
}

// Where the floor of the valley starts to rise towards the ink.
int DeepestValley(Histogram counts, Span levels) {
  const int middle = (levels.first + levels.last) / 2;
  const int dark_peak = FindMaxInRange(counts, levels.first, middle, {-1}).index;
  const int bright_peak = FindMaxInRange(counts, middle, levels.last, {-1}).index;
  const ProfileExtreme valley = FindMinInRange(counts, bright_peak, dark_peak, {INT_MAX});
  for (int level = valley.index; level >= dark_peak; --level) {
    if (counts[level] > 1.15 * valley.value) return level;
  }
  return valley.index;
}

// Over the ink's peak and down to the far end of the first valley, passing over ripples of a few percent.
int FirstValley(Histogram counts, Span levels) {
  int peak = levels.first;
  for (int level = peak, highest = counts[peak]; level <= levels.last; ++level) {
    highest = std::max(highest, counts[level]);
    if (counts[level] >= 0.98 * highest) {
      peak = level;
    } else if (counts[level] <= 0.96 * highest) {
      break;
    }
  }
  int valley = peak;
  for (int level = peak, lowest = counts[peak]; level <= levels.last && counts[level] <= 1.05 * lowest; ++level) {
    lowest = std::min(lowest, counts[level]);
    if (counts[level] <= 1.02 * lowest) valley = level;
  }
  return valley;
}

std::optional<int> ThresholdOf(const LevelCounts& raw, int method) {
  const Vector<int> counts = SmoothIntsMovingAverage(raw, kHistogramSmoothing);
  const int64_t total = std::accumulate(counts.begin(), counts.end(), int64_t{0});
  if (total < kMinWindowPixels) return std::nullopt;
  const int darkest = std::max(LevelAbovePercent(counts, total, 1), kDarkestInk);
  // From the darkest percent up to the median; the inner maximum keeps the range from being
  // reversed.
  const Span levels{darkest, std::max(LevelAbovePercent(counts, total, 50), darkest)};
  if (method == kDeepestValleyMethod) return DeepestValley(counts, levels);
  if (method == kFirstValleyMethod) return FirstValley(counts, levels);
  // Uses the raw counts, since smoothing would spread the extremes outwards.
  return (LowLevelAfter(raw, 0).value_or(0) + HighLevelAfter(raw, 0).value_or(0)) / 2;
}

// A column whose window holds too little keeps the threshold that it has.
void ComputeWindowThresholds(ImageView gray, int method, int half_window, Bytes& thresholds) {
  LevelCounts counts{};
  const auto count_column = [&](int x, int weight) {
    for (int y = 0; y < gray.height(); ++y) counts[gray.row(y)[x]] += weight;
  };
  for (int x = 0; x < 2 * half_window; ++x) count_column(x, 1);
  const int last = gray.width() - half_window - 1;
  for (int x = half_window; x <= last; ++x) {
    count_column(x + half_window, 1);
    thresholds[x] = static_cast<uint8_t>(ThresholdOf(counts, method).value_or(thresholds[x]));
    count_column(x - half_window, -1);
  }
  // Columns too near an end for a full window copy the nearest measured one.
  std::fill_n(thresholds.begin(), half_window, thresholds[half_window]);
  std::fill(thresholds.begin() + last + 1, thresholds.end(), thresholds[last]);
}

bool RunsCalmly(ByteSpan thresholds, int block_width) {
  int ranges = 0;
  int blocks = 0;
  // The second round is offset by half a block, so a jump on a border of the first falls inside a
  // block. If no block fits, the result is false.
  for (const int start : {0, block_width / 2}) {
    for (int x = start; x + block_width <= Count(thresholds); x += block_width, ++blocks) {
      const auto [lowest, highest] = std::ranges::minmax(thresholds.subspan(x, block_width));
      ranges += highest - lowest;
    }
  }
  return ranges < kCalmRange * blocks;
}

}  // namespace

Bytes ComputeColumnThresholds(ImageView gray, int method) {
  const int step = std::max(gray.height() / 2, 1);
  const int widest = (gray.width() - 1) / 2;
  Bytes measured(gray.width());
  for (int half_window = std::min(step, widest);; half_window = std::min(half_window + step, widest)) {
    ComputeWindowThresholds(gray, method, half_window, measured);
    Bytes thresholds = SmoothBytesMovingAverage(measured, half_window / 2);
    // A stretch without text has its valley in the background.
    const auto cap = static_cast<uint8_t>(std::min(2 * std::ranges::min(thresholds), kMaxThreshold));
    for (uint8_t& threshold : thresholds) threshold = std::min(threshold, cap);
    if (half_window == widest || RunsCalmly(thresholds, gray.height())) return thresholds;
  }
}

}  // namespace yelm
