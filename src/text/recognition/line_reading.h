// The text of a line together with its scores, boxes and words.
#pragma once

#include "records/text_lines.h"
#include "text/line_box.h"

namespace yelm {

void ClearReading(TextLineRecord& line);
// At the blanks of a text that has a box for each character. The last word that there is room for takes the rest.
void SplitIntoWords(TextLineRecord& line);

}  // namespace yelm
