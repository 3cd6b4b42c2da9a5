// The box of pixels that the corners of a text line or of a character span.
#pragma once

#include <algorithm>

#include "core/arithmetic.h"
#include "core/geometry.h"
#include "core/image.h"

namespace yelm {

// Between the top-left and the bottom-right corner, truncated. Corners may come from a caller, so each side is kept
// within reach of any image (a NaN goes to the lowest), and the box's size cannot overflow.
inline Rect PixelBoxOf(const Tetragon& corners) {
  const auto pixel = [](double position) {
    return std::max(-kMaxImageSide, TruncToInt(std::min(position, 2.0 * kMaxImageSide)));
  };
  return {pixel(corners.top_left.x), pixel(corners.top_left.y), pixel(corners.bottom_right.x),
          pixel(corners.bottom_right.y)};
}

}  // namespace yelm
