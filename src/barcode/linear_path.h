#pragma once

#include "records/barcode_settings.h"

namespace yelm {

// Reads linear barcodes and patch codes from bitonal versions of a page, and adds those that `barcodes` does not have
// yet. kInvalidParameter: a two-dimensional type is enabled.
Status ReadBarcodesWithLinearEngine(const BarcodeSettings& settings, ImageView image, const Tetragon& page,
                                    BarcodeResults& barcodes);

}  // namespace yelm
