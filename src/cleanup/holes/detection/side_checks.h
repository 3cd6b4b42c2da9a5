// Holes come in rows, so a doubtful one is judged by the others along its side of the page.
#pragma once

#include "cleanup/holes/detection/hole_search.h"

namespace yelm {

// A hole without company must be nearly perfect.
void RejectSingleHoles(const HoleSearch& search, std::span<HoleEntry> holes);

// Small holes are those of spiral bindings; a few of them are more likely bullets in the print.
void RejectSmallHoles(const HoleSearch& search, std::span<HoleEntry> holes);

// Spares the holes of a column. A kind that is not looked for has no band.
void DiscardHolesOutsideTheirBand(const HoleSearch& search, std::span<HoleEntry> holes);

}  // namespace yelm
