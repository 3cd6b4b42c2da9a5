#pragma once

#include "text/recognition/free_reading/line_geometry.h"

namespace yelm {

// Small marks are told apart by their shape and place, not by a network. One that the alphabet lacks is removed.
void RefinePunctuation(Cells& cells, const Alphabet& alphabet, const LineGeometry& geometry);

}  // namespace yelm
