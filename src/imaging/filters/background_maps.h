// What in a grey or colour scan is not the scanner's plain backing. kBadPixelFormat: a bitonal image.
#pragma once

#include "core/image.h"

namespace yelm {

// The levels of the backing, both ends included. A grey image uses the first byte of each.
struct ChannelLimits {
  Bgr lower{};
  Bgr upper{};
};

// In the image's format: each sample is white less its largest difference from a neighbour or excess over the limits.
// The outermost rows and columns are white.
Result<Image> ComputeEdgeMap(ImageView image, const ChannelLimits& limits);

struct BorderMaskOptions {
  int growth = 0;  // pixels
  // Gives up, with a mask all black, when the backing cuts more than an inch of rows into several wide pieces, and
  // there are more such pieces than this percentage of those rows.
  bool test_for_streaks = false;
  int streak_percentage = 0;
};
// A bitonal mask that is white for the pixels within the limits, or pure black, that are connected to the border.
Result<Image> BuildBorderBackgroundMask(ImageView image, const ChannelLimits& limits, const BorderMaskOptions& options);

}  // namespace yelm
