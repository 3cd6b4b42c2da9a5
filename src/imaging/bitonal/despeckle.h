// Removing black noise from a bitonal image, in place.
#pragma once

#include <optional>
#include <span>

#include "imaging/bitonal/components.h"

namespace yelm {

// Removes what is at most `size` pixels wide and high. Sizes 1 and 2 take the quick local rules below.
Status DespeckleBitonal(MutableImageView image, int size, Connectivity connectivity);
// Removes the components whose box fits into any of the sizes.
Status RemoveSmallComponents(MutableImageView image, std::span<const Size> sizes, Connectivity connectivity);

// These work on the whole bytes of `area` and not on its last row, and they leave the border of the image alone.
// With Connectivity::kFour at most one pixel of each byte goes.
void RemoveIsolatedPixels(MutableImageView image, Connectivity connectivity, std::optional<Rect> area = {});
// Speckles have up to two by two pixels.
void RemoveSpeckles(MutableImageView image, Connectivity connectivity, std::optional<Rect> area = {});

// Removes all speckles and returns their number. Each is added to the square tile in which its byte starts; the tiles
// go row by row and must cover the image.
int FillBitonalDefectsByTile(MutableImageView image, Connectivity connectivity, std::span<PointBox> tiles,
                             int tile_size, int tiles_per_row);

}  // namespace yelm
