// The two tables with which the line recogniser finishes a line. Both are little-endian arrays.
#pragma once

#include "blobs.h"
#include "drawing/fonts.h"

namespace yelm::train {

// 27 x 27 x 27 counts of 32 bits: how often three letters follow each other in a word list. 26 is a word's boundary.
Blob CountTrigrams(const std::string& word_list_path);
// Three tables of 94 x 94 values of 16 bits, for the generic network and the two families: the gap between the ink of
// two characters, in hundredths of the capitals' height.
Blob MeasurePairSpacing();

}  // namespace yelm::train
