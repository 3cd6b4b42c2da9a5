// Views of the surroundings of one byte of a bitonal row, for rules that decide eight pixels at a time.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "core/image.h"

namespace yelm {

// A byte and its two neighbours, with black as 1.
class ByteWindow {
 public:
  // Beyond the bytes of the row, and in a null row, lies black.
  ByteWindow(const uint8_t* row, int byte, int row_bytes) {
    const auto load = [&](int i) -> uint32_t { return row != nullptr && i >= 0 && i < row_bytes ? row[i] : kBlack; };
    black_ = ~(load(byte - 1) << 16 | load(byte) << 8 | load(byte + 1));
  }

  // Has a bit set for each pixel of the byte whose neighbour `dx` columns (-8 to 8) to the right is black.
  int operator()(int dx) const { return static_cast<int>(black_ >> (8 - dx) & 0xFF); }
  // The same for the pixel and its two direct neighbours.
  int AnyOfThree() const { return (*this)(-1) | (*this)(0) | (*this)(1); }
  int AllOfThree() const { return (*this)(-1) & (*this)(0) & (*this)(1); }

 private:
  uint32_t black_;
};

// Calls `visit` with the index of each of the bytes that holds a black pixel when its turn comes.
template <typename Visit>
void ForEachInkedByte(const uint8_t* row, Span bytes, Visit visit) {
  for (int byte = bytes.first; byte <= bytes.last;) {
    uint64_t word = 0;
    if (byte + 7 <= bytes.last) std::memcpy(&word, row + byte, sizeof(word));
    if (word == ~uint64_t{0}) {
      byte += 8;
      continue;
    }
    for (const int last = std::min(byte + 7, bytes.last); byte <= last; ++byte) {
      if (row[byte] != kWhite) visit(byte);
    }
  }
}

// Calls `visit` with the column of each set bit of `pixels`, from left to right.
template <typename Visit>
void ForEachPixelOf(int pixels, int byte, Visit visit) {
  while (pixels != 0) {
    const int position = std::countl_zero(static_cast<uint8_t>(pixels));
    pixels ^= PixelBit(position);
    visit(8 * byte + position);
  }
}

inline Span AllBytesOf(ImageView image) { return {0, image.row_bytes() - 1}; }

}  // namespace yelm
