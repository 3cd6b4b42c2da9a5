// Cuts the upright band of a MICR line into characters.
#pragma once

#include "readers/cells/cell_layout.h"

namespace yelm {

inline constexpr CharacterSet kMicrCharacters{kMicrSlot, ""};
inline constexpr double kMicrHeightInches = 0.117;
inline constexpr double kMicrPitchInches = 0.125;
// The height over the pitch that bands and outlines are measured by.
inline constexpr double kMicrAspect = 0.9;

// kDegenerate when the band shows too few characters.
Result<PitchCells> RecognizeMicrCharacters(const UprightBand& band, int min_characters);

}  // namespace yelm
