// Dithered and screened areas, found on a map with one pixel for each block of 8 x 8, in which a mark is black.
#pragma once

#include "core/image.h"

namespace yelm {

// A copy in which those areas are blurred, so that thresholding sees tones instead of dots. A bitonal image has none.
Image SmoothMarkedBlocks(ImageView image);

// Blocks with many, and with at least some, sharp steps from dark to light. The last row and column are never marked.
struct DitherMaps {
  Image strong;
  Image weak;
};
DitherMaps ClassifyDitherBlocks(ImageView image);

// The weak areas that hold a sizeable strong one, closed, and without islands or holes under half an inch.
Result<Image> SelectDitherRegions(const DitherMaps& maps);

}  // namespace yelm
