// Growing and shrinking the black of bitonal images. A target is a different image of the source's size.
#pragma once

#include <array>
#include <optional>

#include "core/image.h"

namespace yelm {

// The first and last rows do not spread, so in place their black survives only next to that of the rows between.
// A target keeps the black that it has.
void DilateBitonal3x3(ImageView source, MutableImageView target);
void DilateBitonal3x3(MutableImageView image);
void DilateBitonalHorizontally(ImageView source, MutableImageView target);
void DilateBitonalHorizontally(MutableImageView image);
void DilateBitonalVertically(ImageView source, MutableImageView target);
void DilateBitonalVertically(MutableImageView image);
void DilateBitonalSeparately(ImageView source, MutableImageView vertical, MutableImageView horizontal);

// Whitens, in a target that starts as a copy, the pixels with a white neighbour inside the image. Of the first and
// last rows only the corners can go.
void ErodeBitonal3x3(ImageView source, MutableImageView target);
void ErodeBitonal3x3(MutableImageView image);
// The area is kept a pixel from the border and then widened to whole bytes. Beyond the row's bytes lies white.
void ErodeBitonal3x3InRect(MutableImageView image, Rect area);

// Grows black by a row upwards and downwards, into a target that starts as a copy, wherever that closes no gap.
void ThickenBitonalVertically(ImageView source, MutableImageView target);

// A square that reaches this far, at most 7 pixels and whatever the sign, up and left and down and right.
struct SquareElement {
  int before = 1;
  int after = 1;
};

// Only pixels inside `area` whose element fits the image take part. The target may be the source. With a mask, only
// pixels that are black in it are blackened.
Status DilateBitonalWithElement(ImageView source, MutableImageView target, SquareElement element,
                                std::optional<Rect> area = {}, ImageView mask = {});
Status ErodeBitonalWithElement(ImageView source, MutableImageView target, SquareElement element,
                               std::optional<Rect> area = {});
// An opening: what the element does not fit into goes, and so do speckles of the eroded image if wanted.
Status ApplyMorphologyInRect(ImageView source, MutableImageView target, Rect area, SquareElement element,
                             bool despeckle);

// For halving that keeps every black pixel. The index is a byte times 256 plus the byte below; the entry has the four
// output pixels in its low bits.
void BuildOrHalvingTable(std::array<uint8_t, 65536>& table);

}  // namespace yelm
