#pragma once

#include "barcode/engine/search/scan_lines.h"

namespace yelm::engine {

struct OKU_SearchOptions {
  Vector<Heading> headings;
  int result_limit = 0;
};

// The symbols refer to edge lines that the context's decoders own.
Candidates OKU_RecognizeSymbols(OKU_ScanContext& context, const OKU_SearchOptions& options);

}  // namespace yelm::engine
