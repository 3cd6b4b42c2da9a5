// Two ways of finding the blanks between the words of a line.
#pragma once

#include "text/recognition/character_cell.h"

namespace yelm {

// Where a gap is wider, by the factor `blank_distance`, than is usual for its two characters in the slot's typefaces.
void InsertBlanksByPairSpacing(Cells& cells, double cap_height, int slot, double blank_distance);
// Where a gap is much wider than the line's median gap.
void InsertBlanksByGaps(Cells& cells, double cap_height);

}  // namespace yelm
