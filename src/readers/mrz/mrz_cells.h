// Cuts the upright band of one line of a machine-readable zone into characters, and reads them.
#pragma once

#include "readers/cells/cell_layout.h"

namespace yelm {

inline constexpr CharacterSet kMrzCharacters{kGenericSlot, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789<"};

// The band's cells are square. kDegenerate when it shows too few characters.
Result<PitchCells> LocateMrzCharacters(const UprightBand& band, int min_characters,
                                       CellAnchor anchor = CellAnchor::kCentre);
Status ClassifyMrzCharacters(const UprightBand& band, PitchCells& cells);

}  // namespace yelm
