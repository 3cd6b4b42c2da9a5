// The inner loops of the fixed-point rotation.
#pragma once

#include <array>
#include <cstdint>

#include "pagegeom/rotation/fixed_point_rotation.h"

namespace yelm::row_sampling {

inline constexpr int kFractionBits = 14;
inline constexpr int64_t kOnePixel = 1 << kFractionBits;

// A source position in 16384ths of a pixel.
struct Position {
  int64_t x = 0;
  int64_t y = 0;
};

constexpr int64_t WholePart(int64_t coordinate) { return coordinate >> kFractionBits; }
constexpr int FractionByte(int64_t coordinate) { return static_cast<int>(coordinate >> (kFractionBits - 8)) & 255; }

// Target pixels whose source positions lie on a line.
struct Run {
  Position start;
  Position step;
  uint8_t* target = nullptr;
  int count = 0;

  constexpr Position At(int index) const { return {start.x + index * step.x, start.y + index * step.y}; }
  constexpr Run From(int index, int channels) const {
    return {At(index), step, target + static_cast<ptrdiff_t>(index) * channels, count - index};
  }
};

// For each fraction byte, the cubic convolution kernel with parameter -1 at the offsets -1 to 2, in 64ths.
inline constexpr auto kCubicWeights = [] {
  std::array<std::array<int8_t, 4>, 256> table{};
  for (int a = 0; a < 256; ++a) {
    const int before = (a * a * (512 - a) - 65536 * a) >> 18;
    const int next = (a * ((256 - a) * a + 65536)) >> 18;
    const int last = (a * a * a - 256 * a * a) >> 18;
    table[a] = {static_cast<int8_t>(before), static_cast<int8_t>(64 - before - next - last), static_cast<int8_t>(next),
                static_cast<int8_t>(last)};
  }
  return table;
}();

// How many more source columns than the kernel needs a vector load may touch.
inline constexpr int kVectorOverreach = 2;

// Samples as many pixels from the start of the run as the processor's vector unit can, possibly none, and returns their
// number. The rest, which the caller must sample afterwards, may have been written over.
int SampleRunVectorised(ImageView source, const Run& run, Interpolation interpolation);
// Defines the result.
void SampleRunPlainly(ImageView source, const Run& run, Interpolation interpolation);

}  // namespace yelm::row_sampling
