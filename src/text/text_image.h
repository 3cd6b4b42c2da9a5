#pragma once

#include "core/image.h"

namespace yelm {

// Copies of a bitonal page without what its index image marks as a barcode, or also as a graphic line.
Image WithoutBarcodes(ImageView page, ImageView index_image);
Image WithoutBarcodesAndLines(ImageView page, ImageView index_image);
// Without pictures too.
Image WithoutGraphics(ImageView page, ImageView index_image);

}  // namespace yelm
