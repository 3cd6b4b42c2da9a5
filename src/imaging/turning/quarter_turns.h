// Quarter turns and flips of images in any format.
#pragma once

#include <span>

#include "core/image.h"

namespace yelm {

// A turn that swaps the axes swaps the resolutions too.
Image RotateImageQuarterTurns(ImageView image, Turn turn);
inline Image RotateImage90(ImageView image) { return RotateImageQuarterTurns(image, Turn::kQuarter); }
inline Image RotateImage180(ImageView image) { return RotateImageQuarterTurns(image, Turn::kHalf); }
inline Image RotateImage270(ImageView image) { return RotateImageQuarterTurns(image, Turn::kThreeQuarters); }

// The transpose: pixel (x, y) goes to (y, x).
Image RotateQuarterAndFlip(ImageView image);

void FlipImageVertically(MutableImageView image);
Image FlippedVertically(ImageView image);
void MirrorImageHorizontally(MutableImageView image);
void ReverseBitOrder(std::span<uint8_t> bytes);

}  // namespace yelm
