// Thresholds that follow a background which changes along a line of text.
#pragma once

#include "core/containers.h"
#include "core/image.h"

namespace yelm {

// Which valley of the histogram, between the ink and the median, is taken. Any other method takes the middle level.
inline constexpr int kDeepestValleyMethod = 6;
inline constexpr int kFirstValleyMethod = 7;

// One for each column of a grey image, from windows that are widened until the thresholds run calmly.
Bytes ComputeColumnThresholds(ImageView gray, int method);

}  // namespace yelm
