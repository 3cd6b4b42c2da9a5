#pragma once

#include "core/image.h"

namespace yelm {

// Puts the image's top-left pixel at (x, y). kInvalidParameter: it does not fit, or format or resolution differ.
Status PasteImage(ImageView image, MutableImageView target, int x, int y);

// Leaves the target black only where both are. kInvalidParameter unless they are bitonal and alike in size and
// resolution.
Status OrBitonalImages(ImageView image, MutableImageView target);

}  // namespace yelm
