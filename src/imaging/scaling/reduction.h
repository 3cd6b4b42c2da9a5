// Reduction of grey and colour images by whole factors: every pixel is the rounded mean of a square block.
// kInvalidParameter: a bitonal image, a factor under 1, or nothing left of a side.
#pragma once

#include "core/image.h"

namespace yelm {

// What becomes of the columns and rows that do not fill a block.
enum class PartialBlocks { kDrop, kKeep };

// A factor of 1 copies any image.
Result<Image> DownscaleImageByInteger(ImageView image, int factor, PartialBlocks partial = PartialBlocks::kDrop);
inline Result<Image> HalveImage(ImageView image, PartialBlocks partial = PartialBlocks::kDrop) {
  return DownscaleImageByInteger(image, 2, partial);
}

struct MaskedImage {
  Image image;
  Image mask;
};
// Averages only the pixels that are white in the bitonal mask. A block without any is 0, and black in the new mask.
Result<MaskedImage> DownscaleWithMask(ImageView image, ImageView mask, int factor,
                                      PartialBlocks partial = PartialBlocks::kDrop);

}  // namespace yelm
