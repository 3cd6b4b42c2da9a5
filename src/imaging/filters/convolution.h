// 3 x 3 filters of grey and colour images. They copy a border of two pixels, and a spare fourth byte.
// kInvalidParameter: a bitonal image.
#pragma once

#include "core/image.h"

namespace yelm {

// The binomial blur, rounded down. A grey image of 16 columns or more is blurred by Convolve3x3Separable.
Result<Image> Convolve3x3(ImageView image);
// Rounds down after each axis, and copies only the outermost rows and up to four columns on the right.
Image Convolve3x3Separable(ImageView gray);
// The same blur as of colour, into another image of the same kind, for the pixels of a box that have all neighbours.
void BlurBox(ImageView image, const Rect& box, MutableImageView target);

// Takes away the Laplacian divided by `type`, which is 1 (strongest), 2 or 4.
Result<Image> SharpenImage3x3(ImageView image, int type);

}  // namespace yelm
