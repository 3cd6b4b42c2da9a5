#pragma once

#include "text/recognition/free_reading/line_geometry.h"

namespace yelm {

// The networks see neither size nor position. This decides between the characters that differ in nothing else, such as
// "C" and "c" or "9" and "g", by where each cell lies between the lines of the script.
void DecideLetterCase(Cells& cells, const Alphabet& alphabet, const LineGeometry& geometry);

}  // namespace yelm
