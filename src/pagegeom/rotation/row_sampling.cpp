/*
 * Computes target pixels one at a time in integer arithmetic, fixing the bytes that the vector
 * version has to match. Sample walks the run, hands the kernel the row pointers and position of
 * each pixel, and writes channel by channel. Runs must already be confined to positions whose
 * neighbours lie in the source.
 */
#include "pagegeom/rotation/row_sampling.h"

#include "core/arithmetic.h"

namespace yelm::row_sampling {
namespace {

// Every intermediate value fits 16 bits, which is what lets the vector version give the same bytes.
uint8_t Bilinear(const uint8_t* const* rows, ptrdiff_t offset, int channels, Position at) {
  // Blends one column in 64ths. The weight is cut to seven bits because a difference of 255 times
  // 255 would not fit a signed word.
  const auto down = [&](ptrdiff_t column) {
    return 64 * rows[0][column] + (((rows[1][column] - rows[0][column]) * (FractionByte(at.y) >> 1)) >> 1);
  };
  const int left = down(offset);
  const int right = down(offset + channels);
  // Between 100 and 200 at fraction byte 128 this is 1600 + 800 + 8 = 2408, and the final shift
  // gives 150.
  return ClampToByte(((left >> 2) + (((right - left) * FractionByte(at.x) * 64) >> 16) + 8) >> 4);
}

uint8_t Cubic(const uint8_t* const* rows, ptrdiff_t offset, int channels, Position at) {
  const auto& across = kCubicWeights[FractionByte(at.x)];
  const auto& down = kCubicWeights[FractionByte(at.y)];
  int sum = 0;
  for (int row = 0; row < 4; ++row) {
    int row_sum = 0;
    for (int tap = 0; tap < 4; ++tap) row_sum += rows[row - 1][offset + (tap - 1) * channels] * across[tap];
    // Each row is rounded by itself but not clamped: 0, 255, 255, 0 at fraction byte 128 gives
    // 319. The negative weights make the final clamp necessary.
    sum += ((row_sum + 32) >> 6) * down[row];
  }
  return ClampToByte((sum + 32) >> 6);
}

template <auto kKernel>
void Sample(ImageView source, Run run) {
  const int channels = source.channels();
  for (int i = 0; i < run.count; ++i) {
    const Position at = run.At(i);
    const uint8_t* const* rows = source.row_table() + WholePart(at.y);
    for (int channel = 0; channel < channels; ++channel) {
      *run.target++ = kKernel(rows, WholePart(at.x) * channels + channel, channels, at);
    }
  }
}

}  // namespace

void SampleRunPlainly(ImageView source, const Run& run, Interpolation interpolation) {
  interpolation == Interpolation::kBilinear ? Sample<Bilinear>(source, run) : Sample<Cubic>(source, run);
}

}  // namespace yelm::row_sampling
