// Copying between images of one format, exact to the pixel even when they are bitonal.
#pragma once

#include "core/image.h"

namespace yelm {

// Copies `columns` of a source row to a target row, `shift` columns further right, as far as both images have them.
void CopyRowPart(ImageView source, int source_row, Span columns, MutableImageView target, int target_row, int shift);

// Copies what the target covers when its top-left pixel lies on `origin`. The rest of the target stays as it is.
void CopyWindow(ImageView source, PixelPoint origin, MutableImageView target);

}  // namespace yelm
