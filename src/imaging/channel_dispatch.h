#pragma once

#include <type_traits>

#include "core/image.h"

namespace yelm {

// Calls `body` with the bytes of a pixel (1, 3 or 4) as a compile-time constant, so that its loops can be unrolled.
template <typename Body>
void WithChannels(ImageView image, Body body) {
  if (image.channels() == 1) {
    body(std::integral_constant<int, 1>());
  } else if (image.channels() == 3) {
    body(std::integral_constant<int, 3>());
  } else {
    body(std::integral_constant<int, 4>());
  }
}

// The bytes of a pixel that carry its grey level or colour: all but a spare fourth one.
inline int ColorChannelsOf(ImageView image) { return image.is_color() ? 3 : 1; }

}  // namespace yelm
