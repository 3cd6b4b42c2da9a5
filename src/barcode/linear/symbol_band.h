#pragma once

#include "barcode/linear/scan_context.h"

namespace yelm::linear {

// The first symbol of a strip, with those beside it when the scan asks for them, and the row where their bars end.
LinearSymbolBand ScanLinearBand(const LinearScanContext& scan);

}  // namespace yelm::linear
