#include "pagedetect/background/level_statistics.h"

#include <algorithm>
#include <cstring>

namespace yelm {
namespace {

constexpr int kLeastTail = 4;

int FirstLevelReaching(const LevelCounts& histogram, int64_t bound) {
  int64_t sum = 0;
  for (int level = 0; level < 255; ++level) {
    sum += histogram[level];
    if (sum >= bound) return level;
  }
  return 255;
}

// Sixteen levels that are compared at once. Counting smaller levels this way takes no branch, and is several times
// faster than sorting or a histogram on so few of them.
using Lanes = uint8_t __attribute__((vector_size(16)));
constexpr int kLaneCount = sizeof(Lanes);

uint8_t LargestLane(Lanes lanes) {
  std::array<uint8_t, kLaneCount> levels;
  std::memcpy(levels.data(), &lanes, sizeof lanes);
  uint8_t largest = 0;
  for (const uint8_t level : levels) largest = std::max(largest, level);
  return largest;
}

template <int kCount>
class RankedLevels {
 public:
  explicit RankedLevels(const std::array<uint8_t, kCount>& levels) {
    // Spare lanes hold 255, which is picked only where it is the answer anyway.
    std::memset(lanes_, 255, sizeof lanes_);
    std::memcpy(lanes_, levels.data(), kCount);
    for (const uint8_t level : levels) {
      for (int i = 0; i < kVectors; ++i) smaller_[i] -= reinterpret_cast<Lanes>(lanes_[i] > level);
    }
  }

  // Counting from 1.
  int Smallest(uint8_t rank) const {
    Lanes candidates{};
    for (int i = 0; i < kVectors; ++i) {
      const Lanes within_rank = lanes_[i] & reinterpret_cast<Lanes>(smaller_[i] < rank);
      candidates = within_rank > candidates ? within_rank : candidates;
    }
    return LargestLane(candidates);
  }

 private:
  static constexpr int kVectors = (kCount + kLaneCount - 1) / kLaneCount;

  Lanes lanes_[kVectors];
  Lanes smaller_[kVectors] = {};
};

// Column by column.
using WindowLevels = std::array<uint8_t, size_t{kWindowWidth} * kWindowHeight>;

WindowLevels ReadWindow(ImageView image, PixelPoint centre, int channel) {
  const ptrdiff_t pitch = image.channels();
  WindowLevels levels;
  for (int row = 0; row < kWindowHeight; ++row) {
    const uint8_t* first = image.pixel(centre.x - kWindowReachX, centre.y - kWindowReachY + row) + channel;
    for (int column = 0; column < kWindowWidth; ++column) levels[column * kWindowHeight + row] = first[column * pitch];
  }
  return levels;
}

}  // namespace

MedianAndSpread GetHistogramMedianAndSpread(int count, const LevelCounts& histogram) {
  if (count == 0) return {};
  const int darkest = FirstLevelReaching(histogram, int64_t{count} * 2 / 100 + 1);
  const int brightest = FirstLevelReaching(histogram, int64_t{count} * 98 / 100);
  return {FirstLevelReaching(histogram, count / 2), (brightest - darkest) / 2};
}

HistogramTails GetHistogramTails(int count, const LevelCounts& histogram) {
  const auto at_sixteenths = [&](int64_t parts) { return FirstLevelReaching(histogram, count * parts / 16); };
  const int low = at_sixteenths(2);
  const int high = at_sixteenths(14);
  return {low, std::max(kLeastTail, low - at_sixteenths(1)), high, std::max(kLeastTail, at_sixteenths(15) - high)};
}

WindowRanks RankNeighbourhood7x3(ImageView image, PixelPoint centre, int channel) {
  const RankedLevels<kWindowWidth * kWindowHeight> ranked(ReadWindow(image, centre, channel));
  return {ranked.Smallest(6), ranked.Smallest(10), ranked.Smallest(16)};
}

WindowRanks RankTrimmedWindow(ImageView image, PixelPoint centre, int channel) {
  const WindowLevels levels = ReadWindow(image, centre, channel);
  // A column's index rides below its level, so that the leftmost of equal columns wins.
  int darkest_key = INT32_MAX;
  std::array<int, kWindowWidth> brightness_keys;
  for (int column = 0; column < kWindowWidth; ++column) {
    const uint8_t* cells = &levels[static_cast<size_t>(column) * kWindowHeight];
    darkest_key = std::min(darkest_key, std::max({cells[0], cells[1], cells[2]}) * 8 + column);
    brightness_keys[column] = (255 - std::min({cells[0], cells[1], cells[2]})) * 8 + column;
  }
  const int darkest = darkest_key % 8;
  int brightest_key = INT32_MAX;
  for (int column = 0; column < kWindowWidth; ++column) {
    brightest_key = std::min(brightest_key, column == darkest ? INT32_MAX : brightness_keys[column]);
  }
  const int brightest = brightest_key % 8;

  constexpr int kKeptColumns = kWindowWidth - 2;
  std::array<uint8_t, size_t{kKeptColumns} * kWindowHeight> kept;
  for (int slot = 0; slot < kKeptColumns; ++slot) {
    int column = slot + (slot >= std::min(darkest, brightest) ? 1 : 0);
    column += column >= std::max(darkest, brightest) ? 1 : 0;
    std::copy_n(levels.begin() + column * kWindowHeight, kWindowHeight, kept.begin() + slot * kWindowHeight);
  }
  const RankedLevels<kKeptColumns * kWindowHeight> ranked(kept);
  return {ranked.Smallest(3), ranked.Smallest(8), ranked.Smallest(13)};
}

}  // namespace yelm
