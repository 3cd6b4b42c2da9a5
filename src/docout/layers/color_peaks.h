#pragma once

#include "imaging/color/dominant_colors.h"

namespace yelm {

// Colours are not sampled this near the edge of a page, in pixels.
inline constexpr int kUnsampledMargin = 10;
// A cluster with fewer samples is noise.
inline constexpr int kLeastClusterSamples = 10;

// Numbers up to `limit` peaks of a colour cube's counts, the heaviest first, and gives each cell the number of the
// peak that it belongs to, or `limit`.
Vector<int> LabelHistogramPeaks(std::span<const int> counts, int limit);

}  // namespace yelm
