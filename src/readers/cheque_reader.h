#pragma once

#include "core/image.h"
#include "imaging/geometry/tetragon_sides.h"
#include "readers/line_reader_params.h"

namespace yelm {

// Reads the code line and measures the cheque, as the result's flags ask. Returns the sides of the outline, which are
// all zero unless it was measured. Only colour images can be measured.
Result<TetragonSides> ReadChequeInfo(ImageView page, const LineReaderParams& params, ChequeResult& result);

}  // namespace yelm
