// From pictures made of blocks to their exact pixels. A picture mask is black on them.
#pragma once

#include "binarize/pictures/block_statistics.h"

namespace yelm {

// Moves the mask's edges to where the background colours of the image end: outwards by less than a block, inwards by
// up to two.
void RefinePictureMask(ImageView image, const PageColors& colors, const BlockStatistics& statistics, Image& mask);

// Moves the edges of a box to those of the picture, within the same limits.
Rect FitBoxToMask(Rect box, ImageView mask, int block_size);

}  // namespace yelm
