// Tunes the search for edges to what surrounds the page, which in a photo may be anything from a desk to a carpet.
#pragma once

#include "pagedetect/background/background_stats.h"

namespace yelm {

// The differences between pixels 16 apart in a band along one side of the image; of the channel with the largest.
struct BandVariation {
  int typical = 0;
  int spread = 0;  // between the 76 % and the 98 % point
};
BandVariation MeasureBorderBandVariation(ImageView image, Side side, int band_width);

// The margins, in pixels, that the search for edges keeps to.
PerSide<int> SearchMargins(const PageDetectSettings& settings);

struct Surroundings {
  PageDetectSettings settings;
  PerSide<BackgroundColourStats> backgrounds;  // at which the scans from each side start
  bool white = false;
};

// `model` describes the backing of the whole image.
Surroundings ExamineSurroundings(ImageView image, const PageDetectSettings& settings,
                                 const BackgroundColourStats& model);

}  // namespace yelm
