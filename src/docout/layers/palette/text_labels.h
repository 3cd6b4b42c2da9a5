#pragma once

#include "docout/layers/palette/text_palette.h"

namespace yelm {

// A grey image with the index of a palette entry at each pixel that is black in the mask, and kMaxPaletteColors or more
// where there is none. The entries get their true pixel counts, and the unused ones at the end go.
Image LabelTextPixels(ImageView color, ImageView text_mask, TextPalette& palette);

}  // namespace yelm
