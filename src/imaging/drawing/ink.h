// The one routine through which all drawing reaches the pixels.
#pragma once

#include "core/arithmetic.h"
#include "core/image.h"

namespace yelm {

// A colour with what it becomes in images that cannot show it.
struct Ink {
  Bgr color{};
  uint8_t gray = 0;
  bool white = false;

  // Grey is the red value, and white begins at `least_white` of it.
  static constexpr Ink ByRed(Bgr color, int least_white) { return {color, color[kRed], color[kRed] >= least_white}; }
  static constexpr Ink ByFirstByte(Bgr color, bool white) { return {color, color[0], white}; }
};

// Paints the part of the box that is inside the image. A spare fourth byte stays as it is.
void PaintBox(MutableImageView image, Rect box, const Ink& ink);
inline void PaintRow(MutableImageView image, int y, Span columns, const Ink& ink) {
  PaintBox(image, {columns.first, y, columns.last, y}, ink);
}

// Safe for the coordinates that degenerate lines give.
constexpr Span SpanAround(int64_t centre, int64_t reach) {
  return {SaturateToInt(centre - reach), SaturateToInt(centre + reach)};
}

}  // namespace yelm
