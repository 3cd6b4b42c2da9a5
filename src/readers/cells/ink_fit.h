// Fits a cell that only the pitch suggested to the ink that is there.
#pragma once

#include "readers/cells/pitch_cell.h"

namespace yelm {

struct InkSearch {
  Span columns;     // that the cell must keep to
  double unit = 0;  // a tenth of the pitch
  int level = 0;    // rows and columns with more black pixels than this are ink
};

// Without enough ink the cell is marked empty and keeps its box.
using InkFitter = void (*)(ImageView band, const InkSearch& search, PitchCell& cell);
void FitCellBoxToInk(ImageView band, const InkSearch& search, PitchCell& cell);
// Looks less far up and down, where signatures and rules are, and takes in ink that runs on to the right.
void FitMicrCellToInk(ImageView band, const InkSearch& search, PitchCell& cell);

}  // namespace yelm
