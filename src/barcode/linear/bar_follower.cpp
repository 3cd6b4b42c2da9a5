/*
 * Finds where the left edge of a bar goes on near a column, and the first black pixel in a stretch
 * of a row.
 */
#include "barcode/linear/bar_follower.h"

#include "imaging/bitonal/runs.h"

namespace yelm::linear {
namespace {

// Set bits for the black ones of the columns x - 2 to x + 3, the leftmost highest.
int WindowAround(ImageView image, int x, int y) {
  const int left = x - 2;
  if (image.bounds().Contains(left, y) && left + 8 < image.width()) {
    const uint8_t* bytes = image.row(y) + left / 8;
    // Set bits are white, hence the inversion. With left at 13 the six pixels begin 5 bits into
    // the first byte, and the shift is 5.
    return ~(bytes[0] << 8 | bytes[1]) >> (10 - left % 8) & 0b111111;
  }
  int window = 0;
  for (int column = left; column <= x + 3; ++column) window = 2 * window + (IsBlackAt(image, column, y) ? 1 : 0);
  return window;
}

}  // namespace

std::optional<int> NextEdgeColumn(ImageView image, int x, int y) {
  constexpr int kLeftPair = 0b110000;
  constexpr int kMiddlePair = 0b001100;
  constexpr int kRightPair = 0b000011;
  const int window = WindowAround(image, x, y);
  if (window == 0) return std::nullopt;
  // Both pixels of an outer pair must be black to move the edge, so a single speck leaves it at x:
  // 000011 gives x + 2, but 001111 gives x.
  if ((window & kLeftPair) == kLeftPair) return x - 2;
  return (window & (kMiddlePair | kRightPair)) == kRightPair ? x + 2 : x;
}

int FindBlack(ImageView image, int x, int last, int y) {
  const Span inside = Span{x, last}.ClippedTo(image.bounds().columns());
  if (inside.empty() || !image.bounds().rows().Contains(y)) return last + 1;
  const int found = FindShadeInRow(image.row(y), inside.first, inside.last + 1, Shade::kDark);
  // With last at 120 in an image of 100 columns, finding nothing gives 121, not 100.
  return found <= inside.last ? found : last + 1;
}

}  // namespace yelm::linear
