// Filled shapes in images of any format, clipped to the image. Unless something else is said, a grey image takes the
// colour's red value, and a bitonal one turns white when that is above 128.
#pragma once

#include "core/image.h"

namespace yelm {

void FillRect(MutableImageView image, const Rect& box, Bgr color);
void FillBitonalRect(MutableImageView image, const Rect& box, bool white);
// Grey and bitonal images go by the first byte. Colour is noisy only when all three amplitudes are above 0.
void FillRectWithNoise(MutableImageView image, const Rect& box, Bgr color, Bgr amplitudes);
// A bitonal image turns white for any red value but 0.
void FillDisc(MutableImageView image, PixelPoint centre, int diameter, Bgr color, Bgr amplitudes = {});

void FillTetragon(MutableImageView image, const Tetragon& outline, Bgr color);
// The part of `box` that lies two pixels or more inside the outline's rows. A row of the box that misses them still
// gets a few pixels at their nearer end.
void FillPolygon(MutableImageView image, const Tetragon& outline, const Rect& box, Bgr color);
void FillTetragonSpansBitonal(MutableImageView image, const Tetragon& outline, const Rect& box, bool white);

// Also covers the outline itself and two or three pixels inside it. A grey image takes the first byte, and a bitonal
// one turns white when the second is not 0.
void FillOutsideTetragon(MutableImageView image, const Tetragon& outline, Bgr color);

// Paints where the bitonal mask, stretched to the image's width, is white. A grey image takes the first byte, and a
// bitonal one always turns white. An empty mask paints nothing.
void PaintMaskWithColor(MutableImageView image, ImageView mask, Bgr color);

}  // namespace yelm
