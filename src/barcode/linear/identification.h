// From the widths of a scan line to a symbology, and on to a text.
#pragma once

#include <optional>

#include "barcode/linear/scan_context.h"

namespace yelm::linear {

struct Identification {
  const Symbology* symbology = nullptr;
  bool reversed = false;
};

// The most runs that any symbology of the set needs to be told by.
int IdentificationWindow(int symbologies);

// The symbology, of those in `subset`, whose start or stop the elements begin with.
std::optional<Identification> IdentifyLinearSymbology(const LinearScanContext& scan, int subset, Elements window);

struct DecodedWidths {
  bool start_seen = false;
  std::optional<LinearSymbolResult> symbol;  // without its position
};

// `widths` run from the first bar met to the last.
DecodedWidths DecodeLinearSymbol(const LinearScanContext& scan, Identification identified,
                                 std::span<const int16_t> widths);

}  // namespace yelm::linear
