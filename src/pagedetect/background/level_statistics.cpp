/*
 * Computes order statistics in two ways: from histograms by running counts, and from small pixel
 * windows by sorting. For windows, ReadWindow loads sixteen neighbouring windows side by side into
 * vector lanes, and Rank passes them through a sorting network built at compile time and picks
 * three ranks. RankTrimmedWindow first overwrites two columns in each lane, so that they cannot
 * affect the ranks it picks. The histogram functions all rest on FirstLevelReaching.
 */
#include "pagedetect/background/level_statistics.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace yelm {
namespace {

constexpr int kLeastTail = 4;

// One level from each of sixteen windows. A sorting network orders them all at once and without a branch.
using Lanes = uint8_t __attribute__((vector_size(RankedWindows::kBytes)));
constexpr int kWindowSize = kWindowWidth * kWindowHeight;
using Window = Lanes[kWindowSize];  // column by column
using ColumnLevels = Lanes[kWindowWidth];

Lanes Min(Lanes a, Lanes b) { return a < b ? a : b; }
Lanes Max(Lanes a, Lanes b) { return a > b ? a : b; }

struct SortingNetwork {
  std::array<std::array<int, 2>, 128> exchanges{};
  int count = 0;
};

// Batcher's odd-even merge sort.
constexpr SortingNetwork kNetwork = [] {
  SortingNetwork network;
  // Each round merges neighbouring sorted runs of this length into runs twice as long.
  for (int sorted = 1; sorted < kWindowSize; sorted *= 2) {
    for (int gap = sorted; gap >= 1; gap /= 2) {
      for (int group = gap % sorted; group + gap < kWindowSize; group += 2 * gap) {
        for (int i = group; i < group + gap && i + gap < kWindowSize; ++i) {
          // Only levels of the same pair of runs are compared. With runs of 2 and a gap of 1, the
          // pair 1 and 2 is kept, while 3 and 4 belong to different merges and are skipped.
          if (i / (2 * sorted) == (i + gap) / (2 * sorted)) network.exchanges[network.count++] = {i, i + gap};
        }
      }
    }
  }
  return network;
}();

// Unrolled, so that the levels stay in registers and the exchanges that the three ranks do not need fall away.
template <int kMedianIndex>
RankedWindows Rank(const Window& window) {
  constexpr int kOuterIndex = 5;
  Window levels;
  std::copy_n(window, kWindowSize, levels);
#pragma GCC unroll 128
  for (int i = 0; i < kNetwork.count; ++i) {
    const auto [first, second] = kNetwork.exchanges[i];
    // Both results need the old levels, so the smaller one waits here until the larger is stored.
    const Lanes smaller = Min(levels[first], levels[second]);
    levels[second] = Max(levels[first], levels[second]);
    levels[first] = smaller;
  }
  using Levels = decltype(RankedWindows::low);
  return {std::bit_cast<Levels>(levels[kOuterIndex]), std::bit_cast<Levels>(levels[kMedianIndex]),
          std::bit_cast<Levels>(levels[kWindowSize - 1 - kOuterIndex])};
}

void ReadWindow(ImageView image, PixelPoint centre, Window& window) {
  const ptrdiff_t pitch = image.channels();
  const ptrdiff_t wanted = (kWindowWidth - 1) * pitch + RankedWindows::kBytes;
  // Bytes from the window's left column to the end of the row. In a grey image 100 wide, centre 96
  // has 7 of the 22 wanted, so the row goes through a zero-filled buffer instead of being read
  // past its end. Lanes beyond the last valid centre then hold padding and their ranks mean
  // nothing.
  const ptrdiff_t available = (image.width() - centre.x + kWindowReachX) * pitch;
  std::array<uint8_t, (kWindowWidth - 1) * 4 + RankedWindows::kBytes> row_end{};
  for (int row = 0; row < kWindowHeight; ++row) {
    const uint8_t* bytes = image.pixel(centre.x - kWindowReachX, centre.y - kWindowReachY + row);
    if (available < wanted) {
      std::copy_n(bytes, available, row_end.begin());
      bytes = row_end.data();
    }
    for (int column = 0; column < kWindowWidth; ++column) {
      // Lane k of a column is k bytes further right, which makes each lane a window of its own.
      std::memcpy(&window[column * kWindowHeight + row], bytes + column * pitch, sizeof(Lanes));
    }
  }
}

// Sets the lanes of the first column with the smallest key that is not `taken`.
void PickSmallest(const ColumnLevels& keys, const ColumnLevels& taken, ColumnLevels& picked) {
  Lanes smallest = ~Lanes{};
  // A taken column's mask is 255 in its lane, so its key cannot undercut the others.
  for (int column = 0; column < kWindowWidth; ++column) smallest = Min(smallest, keys[column] | taken[column]);
  Lanes done{};
  for (int column = 0; column < kWindowWidth; ++column) {
    // Ties go to the leftmost column: of the keys 90, 80, 80 only the second is picked. Masking
    // out taken columns matters when the smallest key is 255.
    picked[column] = reinterpret_cast<Lanes>(keys[column] == smallest) & ~(taken[column] | done);
    done |= picked[column];
  }
}

}  // namespace

int FirstLevelReaching(const LevelCounts& histogram, int64_t bound) {
  int64_t sum = 0;
  for (int level = 0; level < 255; ++level) {
    sum += histogram[level];
    if (sum >= bound) return level;
  }
  return 255;
}

MedianAndSpread GetHistogramMedianAndSpread(int count, const LevelCounts& histogram) {
  if (count == 0) return {};
  // Of 1000 samples, the 21st and the 980th mark the two ends. The product is formed in 64 bits,
  // since count * 98 would overflow an int beyond some 21 million samples.
  const int darkest = FirstLevelReaching(histogram, int64_t{count} * 2 / 100 + 1);
  const int brightest = FirstLevelReaching(histogram, int64_t{count} * 98 / 100);
  return {FirstLevelReaching(histogram, count / 2), (brightest - darkest) / 2};
}

HistogramTails GetHistogramTails(int count, const LevelCounts& histogram) {
  // Of 1600 samples, the tail points are the 200th and the 1400th, and the tails reach to the
  // 100th and the 1500th.
  const auto at_sixteenths = [&](int64_t parts) { return FirstLevelReaching(histogram, count * parts / 16); };
  const int low = at_sixteenths(2);
  const int high = at_sixteenths(14);
  return {low, std::max(kLeastTail, low - at_sixteenths(1)), high, std::max(kLeastTail, at_sixteenths(15) - high)};
}

RankedWindows RankNeighbourhood7x3(ImageView image, PixelPoint centre) {
  Window window;
  ReadWindow(image, centre, window);
  return Rank<9>(window);
}

RankedWindows RankTrimmedWindow(ImageView image, PixelPoint centre) {
  Window window;
  ReadWindow(image, centre, window);
  ColumnLevels highest;
  ColumnLevels lowest_inverted;
  for (ptrdiff_t column = 0; column < kWindowWidth; ++column) {
    const Lanes* cells = window + column * kWindowHeight;
    highest[column] = Max(Max(cells[0], cells[1]), cells[2]);
    // Inverted, the largest minimum becomes the smallest key, so PickSmallest finds the brightest
    // column too.
    lowest_inverted[column] = ~Min(Min(cells[0], cells[1]), cells[2]);
  }
  ColumnLevels darkest;
  ColumnLevels brightest;
  PickSmallest(highest, {}, darkest);
  // Passing the darkest column as taken makes the two differ even in a window of one uniform
  // level.
  PickSmallest(lowest_inverted, darkest, brightest);
  // Made black and white, the two columns sort to the ends and leave the other levels three places up.
  for (int i = 0; i < kWindowSize; ++i)
    window[i] = (window[i] & ~darkest[i / kWindowHeight]) | brightest[i / kWindowHeight];
  return Rank<10>(window);
}

}  // namespace yelm
