#pragma once

#include <optional>

#include "barcode/linear/scan_context.h"

namespace yelm::linear {

struct RowScan {
  std::optional<LinearSymbolResult> symbol;
  int lines = 0;  // counted against the limit: those of the regular order, and the first of each round of retries
  std::optional<LinearPartialResult> partial;
};

// The first symbol on the scan lines of a strip. Around a line that shows a start pattern it tries harder.
RowScan ScanLinearRows(const LinearScanContext& scan);

}  // namespace yelm::linear
