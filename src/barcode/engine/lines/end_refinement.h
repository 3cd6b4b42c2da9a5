#pragma once

#include "barcode/engine/lines/edge_line.h"

namespace yelm::engine {

// Moves the ends from the outermost scan lines that met the pattern to where it really ends, and marks the line used.
void OKU_RefineEdgeLineEnds(OKU_EdgeLine& line, const OKU_GrayView& view);

}  // namespace yelm::engine
