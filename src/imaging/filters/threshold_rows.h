// The row loops of thresholding by gradients and local contrast. The first span of each sets the length, and the other
// rows are at least as long.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/containers.h"

namespace yelm {

// `target` may be `source`. A null table copies.
void ApplyLutRowSimd(ByteSpan source, const std::array<uint8_t, 256>* table, uint8_t* target);

enum class SetBitsWhere { kAtMostThreshold, kAboveThreshold };
// The whole groups of eight thresholds, of which there must be one, repeat along the row. Spare bits count as level 0.
void PackThresholdBitsSimd(ByteSpan levels, ByteSpan thresholds, SetBitsWhere where, uint8_t* bits);
// 255 for a black pixel and 0 for a white one.
void ExpandBitsToMaskBytes(std::span<uint8_t> mask, const uint8_t* bits);

// Half the sum of the two Sobel magnitudes, over levels without their lowest bit. The two ends are not written.
void ComputeGradientRow(std::span<int16_t> gradients, const uint8_t* above, const uint8_t* row, const uint8_t* below);
// The first sum is 0.
void SumFourRows(std::span<int16_t> sums, const std::array<const int16_t*, 4>& rows);
// Moves a window of column sums down by a row. `mask` becomes 255 where the sums within `half_width` (1 or 2) columns
// exceed twice the threshold and 0 elsewhere, but for three columns at either end.
void UpdateRunningSums(std::span<int16_t> sums, const int16_t* added, const int16_t* removed, int half_width,
                       int threshold, uint8_t* mask);

struct LocalContrastRow {
  int contrast = 0;  // in 256ths: how far above a black minimum the threshold lies on the way to the maximum
  int width = 0;
  std::span<const uint8_t* const> window;  // 5 or 7 rows; it is as wide, but ends with the rows
  const uint8_t* levels = nullptr;         // the row to threshold
  const uint8_t* mask = nullptr;           // 255 where the window gives the threshold, 0 where the fallback does
  ByteSpan fallback;                       // as the thresholds of PackThresholdBitsSimd
};
// Sets the bits of the pixels that are at most their threshold.
void ThresholdLocalContrast(const LocalContrastRow& row, uint8_t* bits);

// Of halved values: the levels, and the differences between levels two places apart.
struct RowHistograms {
  std::array<uint16_t, 128> levels{};
  std::array<uint16_t, 128> differences{};
};
RowHistograms BuildRowHistogramsSimd(ByteSpan row);

}  // namespace yelm
