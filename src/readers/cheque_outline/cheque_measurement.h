#pragma once

#include "readers/line/line_band.h"
#include "readers/line_reader_params.h"

namespace yelm {

// Finds the outline of a cheque that lies upright on a background of another colour, and writes its corners, its size
// class and the resolution into the result. Returns its sides. kBadPixelFormat unless the image is in colour.
Result<TetragonSides> MeasureCheque(ImageView page, const LineReaderParams& params, const LineBandGeometry& geometry,
                                    ChequeResult& result);

}  // namespace yelm
