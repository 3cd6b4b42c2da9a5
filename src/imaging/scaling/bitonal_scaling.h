// Reduction and enlargement of bitonal images. Sizes and resolutions are rounded down.
// kInvalidParameter: another format, a factor under 1, or nothing left of a side.
#pragma once

#include "core/image.h"

namespace yelm {

// Of each 2 x 2 block: its top-left pixel; black when two or more are; black when any is.
Result<Image> SubsampleBitonalByTwo(ImageView image);
Result<Image> HalveBitonalImage(ImageView image);
Result<Image> HalveBitonalAnyBlack(ImageView image);
// A factor of 2 is HalveBitonalImage; with larger ones, more than half of a block must be black.
Result<Image> ReduceBitonalByInteger(ImageView image, int factor);

// `original` is the size from which the image was reduced, to be restored by repeating the last column and row. A side
// that cannot have given this image is ignored.
Result<Image> EnlargeBitonalByInteger(ImageView image, int factor, Size original = {});
inline Result<Image> EnlargeBitonalTwice(ImageView image, Size original = {}) {
  return EnlargeBitonalByInteger(image, 2, original);
}
inline Result<Image> EnlargeBitonalFourTimes(ImageView image, Size original = {}) {
  return EnlargeBitonalByInteger(image, 4, original);
}

// Repeats rows until the vertical resolution is the horizontal one. kBadPixelFormat; kBadResolution unless it is lower.
Result<Image> StretchBitonalRows(ImageView image);

}  // namespace yelm
