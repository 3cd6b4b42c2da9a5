#pragma once

#include "core/image.h"

namespace yelm {

// A copy of a bitonal page without what its index image marks as a barcode or a graphic line.
Image WithoutBarcodesAndLines(ImageView page, ImageView index_image);

}  // namespace yelm
