// The uniform bands with which some scanners pad a grey or colour image.
#pragma once

#include "records/page_detect_results.h"

namespace yelm {

// Looks at each side whose `Found_Band` is above 0, and sets the widths and the colour of the bands. Only the first
// byte of a pixel is compared.
void MeasureUniformBorders(ImageView image, int tolerance, PageDetectResults& results);
void CutUniformBorders(const PerSide<int>& bands, Image& image);
// Puts `image`, which may have been changed since the cut, back between the bands of a copy made before it.
Status RestoreUniformBorders(const PerSide<int>& bands, Image uncut, Image& image);

}  // namespace yelm
