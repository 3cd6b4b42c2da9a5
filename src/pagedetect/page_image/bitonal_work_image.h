// Prepares the bitonal version of a page for the search of its edges.
#pragma once

#include "core/image.h"
#include "records/page_detect_settings.h"

namespace yelm {

// Paints the margins, in pixels, white or black.
void PaintBitonalMargins(MutableImageView bitonal, const PerSide<int>& margins, bool white);
// Next to the margins, blackens the pixels whose colour in the image cannot be the backing's.
void MarkForegroundNearBorders(const PageDetectSettings& settings, ImageView image, MutableImageView bitonal);
// Black on the dark side of the edges of a grey or colour image, and white in its margins.
Result<Image> MakeBitonalWorkImage(const PageDetectSettings& settings, ImageView image);

}  // namespace yelm
