#include "barcode/health/column_levels.h"

#include <cstdlib>

#include "core/arithmetic.h"
#include "imaging/channel_dispatch.h"

namespace yelm {
namespace {

constexpr int kMidGray = 128;
constexpr int kReferenceWidth = 12;  // inches, to which the number of streaks is scaled

// The jumps that are no streaks, by channel. Grey uses the first.
constexpr int kDarkAllowance[] = {24, 16, 24};
constexpr int kBrightAllowance[] = {8, 6, 8};

using Histogram = std::array<int, 256>;

enum class End { kDark, kBright };
constexpr int LevelFrom(End end, int distance) { return end == End::kDark ? distance : kWhite - distance; }

// The level at which, from one end, half of `count` is reached.
int HistogramMedian(const Histogram& histogram, int count, End end) {
  int distance = 0;
  for (int seen = 0; distance < kWhite && (seen += histogram[LevelFrom(end, distance)]) < count / 2;) ++distance;
  return LevelFrom(end, distance);
}

// The mean of the `count` samples at one end, without their outer tenth (noise) and inner four tenths (edges). A column
// without any such sample is a streak, and gets the level that comes nearest.
std::optional<int> TrimmedMean(const Histogram& histogram, int count, End end) {
  int seen = 0;
  int taken = 0;
  int sum = 0;
  for (int distance = 0; distance <= kWhite && seen <= count * 60 / 100; ++distance) {
    const int level = LevelFrom(end, distance);
    seen += histogram[level];
    if (seen < count * 10 / 100) continue;
    taken += histogram[level];
    sum += level * histogram[level];
  }
  return taken > 0 ? std::optional((taken / 2 + sum) / taken) : std::nullopt;
}

struct ColumnSamples {
  std::array<Histogram, 3> channels{};
  int dark = 0;
  int bright = 0;
};

// A colour pixel counts only when all its channels agree.
ColumnSamples SampleColumn(ImageView image, int x, Span rows, int threshold) {
  ColumnSamples samples;
  const int channels = ColorChannelsOf(image);
  for (int y = rows.first; y <= rows.last; ++y) {
    const ByteSpan pixel(image.pixel(x, y), channels);
    const auto [darkest, brightest] = std::ranges::minmax(pixel);
    const bool is_dark = brightest < std::min(threshold, kMidGray);
    const bool is_bright = darkest > std::max(threshold, kMidGray);
    if (!is_dark && !is_bright && image.is_color()) continue;
    samples.dark += is_dark ? 1 : 0;
    samples.bright += is_bright ? 1 : 0;
    for (int c = 0; c < channels; ++c) ++samples.channels[c][pixel[c]];
  }
  return samples;
}

// Of one channel, for each column of the area.
struct HealthLevels {
  Vector<int> dark;
  Vector<int> bright;
};

// A column with nothing to measure takes its neighbour's level.
Vector<int> WithoutGaps(const Vector<std::optional<int>>& measured) {
  const auto first = std::ranges::find_if(measured, [](std::optional<int> level) { return level.has_value(); });
  int last = first != measured.end() ? first->value_or(0) : 0;
  Vector<int> levels;
  for (const std::optional<int> level : measured) levels.push_back(last = level.value_or(last));
  return levels;
}

Vector<HealthLevels> MeasureHealthTargetLevels(ImageView image, int threshold, const Rect& area) {
  std::array<Vector<std::optional<int>>, 3> dark;
  std::array<Vector<std::optional<int>>, 3> bright;
  for (int x = area.left; x <= area.right; ++x) {
    const ColumnSamples samples = SampleColumn(image, x, area.rows(), threshold);
    for (int c = 0; c < ColorChannelsOf(image); ++c) {
      dark[c].push_back(TrimmedMean(samples.channels[c], samples.dark, End::kDark));
      bright[c].push_back(TrimmedMean(samples.channels[c], samples.bright, End::kBright));
    }
  }
  Vector<HealthLevels> levels;
  for (int c = 0; c < ColorChannelsOf(image); ++c) levels.push_back({WithoutGaps(dark[c]), WithoutGaps(bright[c])});
  return levels;
}

// The range of the running median.
int BackgroundDrift(std::span<const int> bright, int window) {
  window = std::min(window, Count(bright));
  Histogram histogram{};
  for (const int level : bright.first(window)) ++histogram[level];
  const int first = HistogramMedian(histogram, window, End::kBright);
  Span range{first, first};
  for (int start = 1; window > 0 && start + window < Count(bright) - 1; ++start) {
    --histogram[bright[start - 1]];
    ++histogram[bright[start + window - 1]];
    const int median = HistogramMedian(histogram, window, End::kBright);
    range = {std::min(range.first, median), std::max(range.last, median)};
  }
  return range.last - range.first;
}

int TypicalChange(std::span<const int> levels) {
  Histogram changes{};
  for (int x = 1; x < Count(levels); ++x) ++changes[std::abs(levels[x] - levels[x - 1])];
  return HistogramMedian(changes, Count(levels) - 1, End::kDark);
}

// Comparing columns two apart catches a streak that is blurred over two.
int CountStreakColumns(const Vector<HealthLevels>& levels) {
  Bytes is_streak(levels.front().dark.size());
  const auto mark = [&](std::span<const int> column, End end, int allowance, int noise_factor) {
    const int noise = noise_factor * TypicalChange(column);
    for (int x = 2; x < Count(column); ++x) {
      const int from_end = end == End::kDark ? column[x] : 256 - column[x];
      if (std::abs(column[x] - column[x - 2]) > allowance + std::min(from_end / 16, allowance) + noise)
        is_streak[x] = 1;
    }
  };
  for (int c = 0; c < Count(levels); ++c) {
    mark(levels[c].dark, End::kDark, kDarkAllowance[c], 3);
    mark(levels[c].bright, End::kBright, kBrightAllowance[c], 2);
  }
  return static_cast<int>(std::ranges::count(is_streak, 1));
}

int ScoreOf(int64_t value, int healthy, int scaler, int divisor) {
  return static_cast<int>(std::max<int64_t>(0, 100 - std::max<int64_t>(0, value - healthy) * scaler / divisor));
}

}  // namespace

void MeasureHealthTargetScores(const HealthSettings& settings, ImageView image, uint8_t threshold, const Rect& area,
                               HealthResults& results) {
  const Vector<HealthLevels> levels = MeasureHealthTargetLevels(image, threshold, area);
  int drift = 0;
  for (const HealthLevels& channel : levels)
    drift = std::max(drift, BackgroundDrift(channel.bright, image.x_dpi() / 4));
  const int streaks = MulDiv(CountStreakColumns(levels) * kReferenceWidth, image.x_dpi(), image.width());
  results.Uniformity = ScoreOf(drift, settings.MaxHealthyBkgDiff, settings.UniformityScaler, 10);
  results.Clarity = ScoreOf(streaks, settings.MaxHealthyNumStreaks, settings.ClarityScaler, 1);
}

}  // namespace yelm
