/*
 * Combines images of one format and resolution row by row, writing straight into the target. The
 * checks come before the first write, so a refused call leaves the target as it was.
 */
#include "imaging/drawing/pasting.h"

#include <cstring>
#include <functional>

#include "imaging/bitonal/bit_fields.h"

namespace yelm {

Status PasteImage(ImageView image, MutableImageView target, int x, int y) {
  // Subtracting the sizes, rather than adding them to x and y, keeps a huge x or y from
  // overflowing.
  const bool fits = x >= 0 && y >= 0 && x <= target.width() - image.width() && y <= target.height() - image.height();
  if (!fits || image.format() != target.format() || image.resolution() != target.resolution()) return kInvalidParameter;
  for (int row = 0; row < image.height(); ++row) {
    if (image.is_bitonal()) {
      // x need not be a multiple of eight, so bitonal rows are copied by bit position.
      CopyBits(image.row(row), 0, target.row(y + row), x, image.width());
    } else {
      std::memcpy(target.pixel(x, y + row), image.row(row), image.row_bytes());
    }
  }
  return kOk;
}

Status OrBitonalImages(ImageView image, MutableImageView target) {
  if (!image.is_bitonal() || !target.is_bitonal() || image.size() != target.size() ||
      image.resolution() != target.resolution()) {
    return kInvalidParameter;
  }
  for (int y = 0; y < image.height(); ++y) {
    std::transform(image.row(y), image.row(y) + image.row_bytes(), target.row(y), target.row(y), std::bit_or<>());
  }
  return kOk;
}

}  // namespace yelm
