/*
 * Tests and combines bitonal masks a row or a byte at a time.
 */
#include "docout/layers/layer_masks.h"

namespace yelm {

bool HasPixelOfShade(ImageView mask, const Rect& area, Shade shade) {
  for (int y = area.top; y <= area.bottom; ++y) {
    if (FindShadeInRow(mask.row(y), area.left, area.right + 1, shade) <= area.right) return true;
  }
  return false;
}

// Black is a zero bit, so AND keeps it from either side. An empty `excluded` has no rows and
// changes nothing.
void ExcludeFromMask(MutableImageView mask, ImageView excluded) {
  for (int y = 0; y < excluded.height(); ++y) {
    std::transform(mask.row(y), mask.row(y) + mask.row_bytes(), excluded.row(y), mask.row(y), std::bit_and<>());
  }
}

}  // namespace yelm
