#pragma once

#include "barcode/linear/scan_context.h"

namespace yelm::linear {

// The first Postnet code of a strip. Its digits lie in the heights of the bars, which stand on a common baseline.
LinearSymbolBand DecodePostnet(const LinearScanContext& scan);

}  // namespace yelm::linear
