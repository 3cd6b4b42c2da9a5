#pragma once

#include "barcode/linear_finds.h"
#include "records/barcode_settings.h"

namespace yelm {

// Drives the linear engine over a bitonal page, strip by strip. Finds nothing when only patch codes are enabled, and
// fails with kInvalidParameter for types or a module width that the engine does not have.
Result<LinearFinds> RunLinearBarcodeEngine(const BarcodeSettings& settings, ImageView bitonal);

}  // namespace yelm
