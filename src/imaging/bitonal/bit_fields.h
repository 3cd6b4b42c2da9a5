// Moving the pixels of bitonal rows by distances that are not whole bytes.
#pragma once

#include <cstdint>

#include "core/image.h"

namespace yelm {

// The eight pixels that start `shift` (0 to 8) pixels into `first`.
constexpr uint8_t ShiftBytePair(uint8_t first, uint8_t second, int shift) {
  return static_cast<uint8_t>(first << shift | second >> (8 - shift));
}

// The bits of a byte from the place of column `x` on, and up to it.
constexpr uint8_t BitsFrom(int x) { return static_cast<uint8_t>(0xFF >> (x & 7)); }
constexpr uint8_t BitsUpTo(int x) { return static_cast<uint8_t>(0xFF00 >> ((x & 7) + 1)); }
// The bits of a row's last byte that lie beyond its last pixel.
constexpr uint8_t SpareBits(int width) { return static_cast<uint8_t>(~BitsUpTo(width - 1)); }

// Makes a bitonal row of flags that are 1 for white and 0 for black. There are eight flags for each byte of the row.
void PackWhiteFlags(const uint8_t* flags, int width, uint8_t* bitonal_row);

// 255 for a black pixel and 0 for a white one.
void ExpandBitsToMaskBytes(const uint8_t* bitonal_row, int width, uint8_t* mask);

// Copies `count` pixels between any two columns of different rows. Bytes without one of those pixels are not touched.
void CopyBits(const uint8_t* source_row, int source_x, uint8_t* target_row, int target_x, int count);
// The same, from bit `source_offset` (0 to 15; at most 7 without a shift) to the bit `shift` (0 to 7) before it.
Status CopyBitField(const uint8_t* source, uint8_t* target, int source_offset, int count, int shift);

// By 0 to 7 pixels. The last byte takes its new bits from the padding of the row, or zeros when there is none.
Status ShiftRowLeftBits(MutableImageView image, int y, int shift);
// Drops the first 0 to 7 columns.
Status ShiftImageLeftBits(Image& image, int shift);

}  // namespace yelm
