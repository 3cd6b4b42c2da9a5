#pragma once

#include "imaging/bitonal/components.h"

namespace yelm {

// In a bitonal image. The columns must lie inside it; an empty span paints nothing.
void PaintRowSegment(MutableImageView image, int y, Span columns, Shade shade);
inline void BlackenRowSegment(MutableImageView image, int y, Span columns) {
  PaintRowSegment(image, y, columns, Shade::kDark);
}
inline void WhitenRowSegment(MutableImageView image, int y, Span columns) {
  PaintRowSegment(image, y, columns, Shade::kLight);
}

// These paint into any format and clip to the image, whose top-left pixel lies at `origin` in the coordinates of the
// runs. A grey image takes the red value, and a bitonal one is whitened when that is 128 or more.
void PaintRunBlack(Run run, MutableImageView image, PixelPoint origin = {});
void PaintRunWhite(Run run, MutableImageView image, PixelPoint origin = {});
void PaintRunsBlack(const Component& component, MutableImageView image, PixelPoint origin = {});
void PaintRunsWhite(const Component& component, MutableImageView image, PixelPoint origin = {});
void PaintRunsColor(const Component& component, MutableImageView image, Bgr color, PixelPoint origin = {});

}  // namespace yelm
