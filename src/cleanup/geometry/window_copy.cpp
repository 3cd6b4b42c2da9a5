/*
 * Copies rectangular parts between images, clipping to both, so that origins and shifts may point
 * outside either. CopyWindow turns its origin into a shift and passes each target row that has a
 * source row to CopyRowPart.
 */
#include "cleanup/geometry/window_copy.h"

#include <algorithm>

#include "core/arithmetic.h"
#include "imaging/bitonal/bit_fields.h"

namespace yelm {

void CopyRowPart(ImageView source, int source_row, Span columns, MutableImageView target, int target_row, int shift) {
  // These source columns land inside the target: width 100 and shift 30 give -30 to 69. The 64-bit
  // sums keep extreme shifts from overflowing.
  const Span in_target{SaturateToInt(-int64_t{shift}), SaturateToInt(int64_t{target.width()} - 1 - shift)};
  columns = columns.ClippedTo(source.bounds().columns()).ClippedTo(in_target);
  if (columns.empty()) return;
  if (source.is_bitonal()) {
    // Bitonal pixels share bytes, so a run may start in the middle of one.
    CopyBits(source.row(source_row), columns.first, target.row(target_row), columns.first + shift, columns.length());
  } else {
    std::copy_n(source.pixel(columns.first, source_row), columns.length() * source.channels(),
                target.pixel(columns.first + shift, target_row));
  }
}

void CopyWindow(ImageView source, PixelPoint origin, MutableImageView target) {
  const int shift = SaturateToInt(-int64_t{origin.x});
  for (int y = 0; y < target.height(); ++y) {
    const int source_row = SaturateToInt(int64_t{origin.y} + y);
    if (source.bounds().rows().Contains(source_row)) {
      CopyRowPart(source, source_row, source.bounds().columns(), target, y, shift);
    }
  }
}

}  // namespace yelm
