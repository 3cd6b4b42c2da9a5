// Counting the black pixels of a bitonal image.
#pragma once

#include "core/containers.h"
#include "core/image.h"

namespace yelm {

// In the whole bytes of each row: up to seven columns on the right are left out.
int CountBlackPixels(ImageView image);
// The left and right of `bytes` count bytes, not pixels. It must lie inside the rows.
int CountBlackPixelsInByteBox(ImageView image, const Rect& bytes);
// The columns must lie inside the row.
int CountBlackPixelsInRow(const uint8_t* bitonal_row, Span columns);
// In the part of the box that is inside the image.
int CountBlackPixelsInBox(ImageView image, Rect box);
// A count for each row of the box, once that is clipped to the image.
Vector<int> CountBlackPixelsPerRow(ImageView image, Rect box);
// A count for each column of the box, once that is clipped to the image.
Vector<int> CountBlackPixelsPerColumn(ImageView image, Rect box);

}  // namespace yelm
