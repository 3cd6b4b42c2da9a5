// Resampling of grey and colour images in which a new pixel is the mean of the source area that it covers.
// kInvalidParameter: a bitonal image, or nothing left of a side; kBadSize: a ratio too fine for 32-bit sums.
#pragma once

#include "core/image.h"

namespace yelm {

// Every `from` source pixels become `to` new ones. Lengths and resolutions scale with it, rounded down.
struct ScaleRatio {
  int from = 1;
  int to = 1;
};

enum class MeanRounding { kDown, kNearest };

Result<Image> ResampleAxis(ImageView image, Axis axis, ScaleRatio ratio, MeanRounding rounding);
// Rounds down, once for both axes.
Result<Image> ResampleBothAxes(ImageView image, ScaleRatio ratio);

}  // namespace yelm
