// Picks the outline among the lines found for each side, and with it the cheque's size class.
#pragma once

#include "readers/cheque_outline/cheque_sizes.h"
#include "readers/cheque_outline/outline_evaluation.h"
#include "readers/line_reader_params.h"

namespace yelm {

// What the side searches leave.
struct SearchedSides {
  Size image;
  TetragonSides innermost;
  PerSide<ChequeSideCandidates> candidates;
  SideEquation through_line_middle;  // the perpendicular along which top and bottom lines are compared
};

struct ChosenOutline {
  TetragonSides sides;
  ChequeSize size;
  std::optional<double> dpi;
};

// By the scale that the characters give.
Result<ChosenOutline> ChooseOutlineByMicrLine(const LineReaderParams& params, const LineBandGeometry& line,
                                              ChequeSize hint, SearchedSides searched);
// By the proportions of the nominal sizes.
Result<ChosenOutline> ChooseOutlineByAspect(ChequeSize hint, SearchedSides searched);

}  // namespace yelm
