#pragma once

#include <optional>

#include "barcode/linear/scan_context.h"

namespace yelm::linear {

// The first symbol on the scan lines of a strip. Around a line that shows a start pattern it tries harder.
std::optional<LinearSymbolResult> ScanLinearRows(const LinearScanContext& scan);

}  // namespace yelm::linear
