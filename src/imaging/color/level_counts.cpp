#include "imaging/color/level_counts.h"

#include <cstdlib>
#include <numeric>

#include "imaging/channel_dispatch.h"

namespace yelm {
namespace {

std::optional<uint8_t> LevelAfter(const LevelCounts& counts, int64_t skipped, int first, int step) {
  int64_t running = 0;
  for (int level = first; level >= 0 && level <= kWhite; level += step) {
    running += counts[level];
    if (running > skipped) return static_cast<uint8_t>(level);
  }
  return std::nullopt;
}

}  // namespace

int64_t TotalOf(const LevelCounts& counts) { return std::accumulate(counts.begin(), counts.end(), int64_t{0}); }

uint8_t ModeOf(const LevelCounts& counts) {
  return static_cast<uint8_t>(std::ranges::max_element(counts) - counts.begin());
}

std::optional<uint8_t> LowLevelAfter(const LevelCounts& counts, int64_t skipped) {
  return LevelAfter(counts, skipped, kBlack, 1);
}

std::optional<uint8_t> HighLevelAfter(const LevelCounts& counts, int64_t skipped) {
  return LevelAfter(counts, skipped, kWhite, -1);
}

uint8_t MedianLevel(const LevelCounts& counts, Span window) {
  const int64_t total = std::accumulate(counts.begin() + window.first, counts.begin() + window.last + 1, int64_t{0});
  return LevelAfter(counts, total / 2 - 1, window.first, 1).value_or(window.first);
}

void CountChannelLevels(ImageView image, const Rect& box, ChannelCounts& counts, int weight) {
  WithChannels(image, [&](auto channels) {
    for (int y = box.top; y <= box.bottom; ++y) {
      const uint8_t* row = image.row(y);
      for (int x = box.left, last = box.right; x <= last; ++x) {
        for (int c = 0; c < std::min<int>(channels, 3); ++c) counts[c][row[x * channels + c]] += weight;
      }
    }
  });
}

RowHistograms BuildRowHistograms(ByteSpan row) {
  RowHistograms histograms;
  for (size_t x = 0; x < row.size(); ++x) {
    ++histograms.levels[row[x] / 2];
    if (x >= 2) ++histograms.differences[std::abs(row[x] - row[x - 2]) / 2];
  }
  return histograms;
}

void MapLevels(MutableImageView image, Rect box, const LevelTable& table) {
  box = box.ClippedTo(image.bounds());
  if (box.empty() || image.is_bitonal()) return;
  WithChannels(image, [&](auto channels) {
    for (int y = box.top; y <= box.bottom; ++y) {
      uint8_t* pixel = image.pixel(box.left, y);
      for (int count = box.width(); count > 0; --count, pixel += channels) {
        for (int c = 0; c < std::min<int>(channels, 3); ++c) pixel[c] = table[pixel[c]];
      }
    }
  });
}

}  // namespace yelm
