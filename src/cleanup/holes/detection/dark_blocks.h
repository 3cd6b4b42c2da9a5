#pragma once

#include "cleanup/holes/detection/hole_search.h"

namespace yelm {

inline constexpr int kHoleBlockSize = 8;  // pixels

// A grey image with a pixel for each block of the mask: kMarked where it is mostly black and within a hole's reach.
Image MarkDarkBlocks(const HoleSearch& search);

}  // namespace yelm
