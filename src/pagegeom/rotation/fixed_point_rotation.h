// The resampler that straightens grey and colour pages.
#pragma once

#include <array>
#include <cstdint>

#include "core/image.h"

namespace yelm {

enum class Interpolation { kBilinear, kCubic };

constexpr Interpolation InterpolationOfMethod(int method) {
  return method == 1 ? Interpolation::kBilinear : Interpolation::kCubic;
}

// Turns the picture clockwise about the source anchor, which lands on the target anchor. Computed in single precision.
struct FixedPointRotation {
  double degrees = 0;
  double scale_x = 1;
  double scale_y = 1;
  Point source_anchor{};
  Point target_anchor{};
  Bgr fill{};                                       // where the kernel leaves the source; grey uses the first byte
  const std::array<uint8_t, 256>* table = nullptr;  // applied to the source values and to the fill
  Interpolation interpolation = Interpolation::kBilinear;
};

// Writes every pixel of `target`. Both images have one format, grey or colour; each channel is resampled on its own.
void RotateImageFixedPoint(ImageView source, MutableImageView target, const FixedPointRotation& rotation);

}  // namespace yelm
