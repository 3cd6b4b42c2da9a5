#pragma once

#include "core/image.h"

namespace yelm {

// The pixels of an outline that lie inside an image. Empty when the row misses either.
Span ColumnsInside(const Tetragon& outline, int y, int width);
// From the higher upper corner down to the row before the lower bottom corner, as far as that is inside the image.
Span RowsInside(const Tetragon& outline, int height);

// These sample the mask sparsely. Both are true of an empty one.
bool IsMaskAllBlackInTetragon(const Tetragon& outline, ImageView mask);
bool IsMaskAllWhiteInTetragon(const Tetragon& outline, ImageView mask);

// The part of an image from which thresholds are derived. The masks may be empty, and count by whole bytes.
struct MeasuredArea {
  Tetragon outline{};
  ImageView pictures;  // black on them
  ImageView backing;   // white on the scanner's background

  bool IsPicture(int x, int y) const { return !pictures.empty() && pictures.row(y)[x / 8] != kWhite; }
  bool IsBacking(int x, int y) const { return !backing.empty() && backing.row(y)[x / 8] != kBlack; }
};

}  // namespace yelm
