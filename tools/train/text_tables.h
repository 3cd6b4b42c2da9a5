// The two tables with which the line recogniser finishes a line. Both are little-endian arrays.
#pragma once

#include <string>
#include <vector>

#include "blobs.h"
#include "drawing/fonts.h"

namespace yelm::train {

// 27 x 27 x 27 counts of 32 bits: how often three letters follow each other in words. 26 is a word's boundary. Each
// word of the list counts once as a spelling, and each word once more for every time the texts write it, up to the
// times of a common word; the table holds half of that, which keeps it on the scale of a list alone.
Blob CountTrigrams(const std::string& word_list_path, const std::vector<std::string>& text_paths);
// Ordinary English as people write it: Debian's fortunes and the English text on which dasher learns.
std::vector<std::string> EverydayEnglishTexts();
// Three tables of 94 x 94 values of 16 bits, for the generic network and the two families: the gap between the ink of
// two characters, in hundredths of the capitals' height.
Blob MeasurePairSpacing();

}  // namespace yelm::train
