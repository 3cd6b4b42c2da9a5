/*
 * Clips an outline to an image and samples a bitonal mask inside it. The mask tests take their
 * rows and columns from the same clipping, so an outline beside the image compares nothing and
 * passes.
 */
#include "binarize/thresholding/measured_area.h"

#include "core/arithmetic.h"
#include "imaging/geometry/tetragon.h"

namespace yelm {
namespace {

bool IsMaskUniform(const Tetragon& outline, ImageView mask, uint8_t byte) {
  constexpr int kRowStep = 8;
  constexpr int kByteStep = 2;
  const Span rows = RowsInside(outline, mask.height());
  for (int y = rows.first; y <= rows.last; y += kRowStep) {
    const Span columns = ColumnsInside(outline, y, mask.width());
    // Leaves out the bytes that hold the first and the last column, as the outline may cut through
    // them: columns 10 to 50 compare bytes 2 and 4.
    for (int i = columns.first / 8 + 1; i < columns.last / 8; i += kByteStep) {
      if (mask.row(y)[i] != byte) return false;
    }
  }
  return true;
}

}  // namespace

Span ColumnsInside(const Tetragon& outline, int y, int width) {
  const Span columns = GetTetragonRowSpan(outline, y).ClippedTo({0, width - 1});
  return columns.empty() ? Span{} : columns;
}

Span RowsInside(const Tetragon& outline, int height) {
  const int top = TruncToInt(std::min(outline.top_left.y, outline.top_right.y));
  const int bottom = TruncToInt(std::max(outline.bottom_left.y, outline.bottom_right.y));
  // A top of 5.7 and a bottom of 20.3 give rows 5 to 19.
  return {std::clamp(top, 0, height), std::clamp(bottom, 0, height) - 1};
}

bool IsMaskAllBlackInTetragon(const Tetragon& outline, ImageView mask) { return IsMaskUniform(outline, mask, kBlack); }
bool IsMaskAllWhiteInTetragon(const Tetragon& outline, ImageView mask) { return IsMaskUniform(outline, mask, kWhite); }

}  // namespace yelm
