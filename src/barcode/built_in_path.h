#pragma once

#include "records/barcode_settings.h"

namespace yelm {

// Reads Code 128, Code 39, EAN, UPC and PDF417 from the whole image, in grey. Other enabled types find nothing.
Result<BarcodeResults> ReadBarcodesWithBuiltInEngine(const BarcodeSettings& settings, ImageView image);

}  // namespace yelm
