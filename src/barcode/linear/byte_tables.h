// Tables over the bytes of a column's samples. Their bits are taken leftmost pixel first: bit 0 is the byte's first
// pixel, and a set bit is black.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace yelm::linear {

// The black pixels of a byte.
inline constexpr std::array<uint8_t, 256> kBitCounts = [] {
  std::array<uint8_t, 256> counts{};
  for (int byte = 0; byte < 256; ++byte)
    counts[byte] = static_cast<uint8_t>(std::popcount(static_cast<unsigned>(byte)));
  return counts;
}();

enum RunEnd : uint8_t { kNoRunEnd = 0, kBlackToTheRight = 1, kBlackToTheLeft = 2 };

// Whether a bar reaches one end of the byte and ends inside it or fills it; one white pixel among the black may be a
// speck.
inline constexpr std::array<uint8_t, 256> kRunEnds = [] {
  std::array<uint8_t, 256> ends{};
  for (const int byte : {0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF, 0xF7, 0xFB, 0xFD})
    ends[byte] = kBlackToTheRight;
  for (const int byte : {0x01, 0x03, 0x07, 0x0F, 0x1F, 0x3F, 0x7F, 0xBF, 0xDF, 0xEF}) ends[byte] = kBlackToTheLeft;
  return ends;
}();

// The pixel of a byte on which a line down the column is placed: a black one near the middle when there is one.
inline constexpr std::array<uint8_t, 256> kFirstBits = [] {
  constexpr std::array<std::pair<int, uint8_t>, 5> kPreferred{{{0x4, 2}, {0x8, 3}, {0x10, 4}, {0x2, 1}, {0x20, 5}}};
  std::array<uint8_t, 256> first{};
  for (int byte = 0; byte < 256; ++byte) {
    const auto* found = std::ranges::find_if(kPreferred, [&](const auto& bit) { return (byte & bit.first) != 0; });
    if (found != kPreferred.end()) {
      first[byte] = found->second;
    } else if ((byte & 0x1) == 0 && (byte & 0x40) != 0) {
      first[byte] = 6;
    }
  }
  return first;
}();

// From a byte of a bitonal image, whose leftmost pixel is the highest bit and whose set bits are white.
inline constexpr std::array<uint8_t, 256> kBlackLeftFirst = [] {
  std::array<uint8_t, 256> black{};
  for (int byte = 0; byte < 256; ++byte) {
    for (int bit = 0; bit < 8; ++bit) {
      if ((byte & (0x80 >> bit)) == 0) black[byte] = static_cast<uint8_t>(black[byte] | 1 << bit);
    }
  }
  return black;
}();

}  // namespace yelm::linear
