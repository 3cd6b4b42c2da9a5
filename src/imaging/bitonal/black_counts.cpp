/*
 * Counts black pixels, mostly as the number of columns less the white bits among them. The counts
 * over a box add up CountBlackPixelsInRow row by row, while the count per column tests single
 * pixels. Functions that take a pixel box clip it first; the row and byte forms rely on their
 * caller for that.
 */
#include "imaging/bitonal/black_counts.h"

#include <bit>
#include <cstring>

#include "core/arithmetic.h"
#include "imaging/bitonal/bit_fields.h"

namespace yelm {
namespace {

YELM_VECTORISED int CountWhiteInRow(const uint8_t* row, Span columns) {
  const int last = columns.last / 8;
  int byte = columns.first / 8;
  // Starts below zero by the white bits outside the columns, because both end bytes are counted
  // whole below. For columns 3 to 12 those are the bits of 0 to 2 and 13 to 15.
  int white = -std::popcount<uint8_t>(row[byte] & ~BitsFrom(columns.first)) -
              std::popcount<uint8_t>(row[last] & ~BitsUpTo(columns.last));
  for (uint64_t word = 0; byte + 7 <= last; byte += 8) {
    std::memcpy(&word, row + byte, sizeof(word));
    white += std::popcount(word);
  }
  for (; byte <= last; ++byte) white += std::popcount(row[byte]);
  return white;
}

int CountUnclipped(ImageView image, const Rect& box) {
  // Summed in 64 bits and saturated at the end, so a large box cannot overflow.
  int64_t black = 0;
  for (int y = box.top; y <= box.bottom; ++y) black += CountBlackPixelsInRow(image.row(y), box.columns());
  return SaturateToInt(black);
}

}  // namespace

int CountBlackPixelsInRow(const uint8_t* bitonal_row, Span columns) {
  return columns.empty() ? 0 : columns.length() - CountWhiteInRow(bitonal_row, columns);
}

int CountBlackPixels(ImageView image) { return CountUnclipped(image, BoundsOf({image.width() & ~7, image.height()})); }

int CountBlackPixelsInByteBox(ImageView image, const Rect& bytes) {
  return CountUnclipped(image, {8 * bytes.left, bytes.top, 8 * bytes.right + 7, bytes.bottom});
}

int CountBlackPixelsInBox(ImageView image, Rect box) { return CountUnclipped(image, box.ClippedTo(image.bounds())); }

Vector<int> CountBlackPixelsPerRow(ImageView image, Rect box) {
  box = box.ClippedTo(image.bounds());
  if (box.bottom < box.top) return {};
  Vector<int> counts(box.height());
  for (int i = 0; i < Count(counts); ++i) counts[i] = CountBlackPixelsInRow(image.row(box.top + i), box.columns());
  return counts;
}

Vector<int> CountBlackPixelsPerColumn(ImageView image, Rect box) {
  box = box.ClippedTo(image.bounds());
  if (box.columns().empty()) return {};
  Vector<int> counts(box.width());
  for (int y = box.top; y <= box.bottom; ++y) {
    const uint8_t* row = image.row(y);
    for (int byte = box.left / 8; byte <= box.right / 8; ++byte) {
      // An all-white byte adds nothing, which spares the pixel loop.
      if (row[byte] == kWhite) continue;
      // A box from column 5 to 9 takes 5 to 7 from byte 0 and 8 to 9 from byte 1.
      const Span columns = Span{8 * byte, 8 * byte + 7}.ClippedTo(box.columns());
      for (int x = columns.first; x <= columns.last; ++x) counts[x - box.left] += IsBlack(row, x) ? 1 : 0;
    }
  }
  return counts;
}

}  // namespace yelm
