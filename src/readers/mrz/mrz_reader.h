// Finds and reads the machine-readable zone of a passport, visa or identity card. It knows nothing of the zone's
// fields.
#pragma once

#include "readers/cells/pitch_cell.h"
#include "readers/line_reader_params.h"

namespace yelm {

// A page without a zone is no failure.
Status ReadMrzInfo(ImageView page, const LineReaderParams& params, MrzResult& result);

// Of several runs of characters between blanks, the one that is most likely the line; else all but the outer blanks.
std::span<const PitchCell> TrimmedMrzLine(std::span<const PitchCell> cells);

}  // namespace yelm
