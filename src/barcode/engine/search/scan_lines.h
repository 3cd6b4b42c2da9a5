#pragma once

#include "barcode/engine/search/candidates.h"
#include "barcode/engine/search/histogram.h"

namespace yelm::engine {

struct OKU_ScanContext {
  OKU_GrayView view;
  Vector<Decoder> decoders;
  OKU_Histogram histogram;
  Candidates decoded;  // in earlier passes; later scans see paper there
};

// Shows the decoders rows or columns all over the image: few of them, but close together after a find.
void OKU_ScanLines(OKU_ScanContext& context, Heading heading, int threshold);

}  // namespace yelm::engine
