#pragma once

#include "barcode/engine/lines/edge_line.h"
#include "barcode/engine/pdf417/codewords.h"

namespace yelm::engine {

// Reads the column of codewords beside a start or stop pattern, and gives the line its row model. False when there is
// no such column: the line is not part of a symbol.
bool OKU_ReadRowIndicators(const OKU_GrayView& view, const CodewordPatterns& patterns, OKU_EdgeLine& line);

}  // namespace yelm::engine
