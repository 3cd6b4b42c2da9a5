#pragma once

#include "barcode/engine/lines/edge_line.h"
#include "barcode/engine/pdf417/codewords.h"

namespace yelm::engine {

// One side of a symbol.
struct GridSide {
  OKU_RowModel model;
  double top_codeword_width = 0;  // pixels; the two sides differ in perspective
};

// Reads all codewords between the row indicators, and returns the corrected data.
std::optional<Vector<int>> OKU_ReadCodewordGrid(const OKU_GrayView& view, const CodewordPatterns& patterns,
                                                const GridSide& left, const GridSide& right, int ink_spread);

}  // namespace yelm::engine
