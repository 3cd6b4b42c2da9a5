/*
 * Clips a box once, then fills it row by row in the way that suits the pixel format.
 */
#include "imaging/drawing/ink.h"

#include <cstring>

#include "imaging/bitonal/run_painting.h"

namespace yelm {

void PaintBox(MutableImageView image, Rect box, const Ink& ink) {
  box = box.ClippedTo(image.bounds());
  // This has to come before the fills, since memset would take a negative width as a huge size.
  if (box.empty()) return;
  const Bgr color = ink.color;
  const int channels = image.channels();
  for (int y = box.top; y <= box.bottom; ++y) {
    if (image.is_bitonal()) {
      PaintRowSegment(image, y, box.columns(), ink.white ? Shade::kLight : Shade::kDark);
    } else if (image.is_gray()) {
      std::memset(image.pixel(box.left, y), ink.gray, box.width());
    } else {
      uint8_t* pixel = image.pixel(box.left, y);
      // Copying 3 bytes but stepping by the channel count skips a fourth byte.
      for (int count = box.width(); count > 0; --count, pixel += channels) std::memcpy(pixel, color.data(), 3);
    }
  }
}

}  // namespace yelm
