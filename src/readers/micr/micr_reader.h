#pragma once

#include "readers/line/line_band.h"
#include "readers/line_reader_params.h"

namespace yelm {

// Finds a cheque's code line, and reads it as far as the result's flags ask. The result's outputs must be clear.
// A page without a line is no failure.
Status ReadMicrLine(ImageView page, const LineReaderParams& params, ChequeResult& result, LineBandGeometry& geometry);

}  // namespace yelm
