#pragma once

#include "records/barcode_settings.h"

namespace yelm {

// Accepts a barcode whose type is enabled and whose size and text length are within the type's limits.
void FilterBarcodeBySize(BarcodeRecord& barcode, const BarcodeTypeSettings& limits, int dpi);

}  // namespace yelm
