// Order statistics of pixel levels: of histograms, and of the small window by which the backing is recognised.
#pragma once

#include <array>
#include <cstdint>

#include "core/image.h"

namespace yelm {

// The bytes of a pixel that hold levels: 3, 1, or none in a bitonal image.
inline int LevelChannels(ImageView image) { return image.bits() / 8; }

using LevelCounts = std::array<int, 256>;

// The first level at which the running count from level 0 reaches `bound`; 255 when the counts never reach it.
int FirstLevelReaching(const LevelCounts& histogram, int64_t bound);

struct MedianAndSpread {
  int median = 0;
  int spread = 0;  // half the distance between the 2 % and the 98 % point
};
MedianAndSpread GetHistogramMedianAndSpread(int count, const LevelCounts& histogram);

struct HistogramTails {
  int low = 0;       // the 12.5 % point
  int low_tail = 0;  // from there to the 6.25 % point, at least 4
  int high = 0;      // likewise from the other end
  int high_tail = 0;
};
HistogramTails GetHistogramTails(int count, const LevelCounts& histogram);

// A window is 7 columns by 3 rows.
inline constexpr int kWindowReachX = 3;
inline constexpr int kWindowReachY = 1;
inline constexpr int kWindowWidth = 2 * kWindowReachX + 1;
inline constexpr int kWindowHeight = 2 * kWindowReachY + 1;

// The pixels on which a window can be centred.
inline Rect WindowCentres(ImageView image) { return image.bounds().Grown(-kWindowReachX, -kWindowReachY); }

struct WindowRanks {
  int low = 0;
  int median = 0;
  int high = 0;

  int spread() const { return high - low; }
};

// Windows are ranked for sixteen bytes of a row at once, starting with the first of a pixel: so the index is a channel
// of that pixel, or goes on into the pixels to its right as far as those are WindowCentres too.
struct RankedWindows {
  static constexpr int kBytes = 16;

  std::array<uint8_t, kBytes> low;
  std::array<uint8_t, kBytes> median;
  std::array<uint8_t, kBytes> high;

  WindowRanks operator[](int index) const { return {low[index], median[index], high[index]}; }
};

// The 6th, 10th and 16th smallest of the 21 levels. `centre` must be one of the WindowCentres.
RankedWindows RankNeighbourhood7x3(ImageView image, PixelPoint centre);
// The 3rd, 8th and 13th smallest of the 15 levels left without the darkest and the brightest column, so that a thin
// vertical streak goes unnoticed.
RankedWindows RankTrimmedWindow(ImageView image, PixelPoint centre);

}  // namespace yelm
