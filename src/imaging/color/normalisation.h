// Stretches each channel linearly, so that the two ends of its histogram land on given levels. A channel without
// spread, and a bitonal image, stay as they are. kDegenerate: the levels are less than 128 apart.
#pragma once

#include <span>

#include "core/image.h"

namespace yelm {

struct StretchTargets {
  uint8_t low = 15;
  uint8_t high = 240;
  int percentage = 5;  // of the pixels, left beyond either end
};

// Over the channels that have any spread; without one the two keep these values.
struct GainRange {
  double smallest = 999999.9;
  double largest = -1;
};

// One stretch for all regions, each widened by four pixels. The image changes only when every gain is below the limit.
Result<GainRange> NormalizeColorChannels(MutableImageView image, std::span<const Rect> regions, StretchTargets targets,
                                         double gain_limit);
// The whole image.
Result<GainRange> NormalizeColorChannels(MutableImageView image, StretchTargets targets, double gain_limit);

// A stretch for each column of a text line, measured over `half_window` columns to either side, for a background that
// drifts along the line. The bottom row of the box is left out.
Status NormalizeColorChannelsByColumn(MutableImageView image, const Rect& box, int half_window, StretchTargets targets);

}  // namespace yelm
