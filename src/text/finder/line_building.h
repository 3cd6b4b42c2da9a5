// Growing lines from characters that stand on a common base line, in one of the four views of a page.
#pragma once

#include "records/find_text_settings.h"
#include "text/finder/candidate_lines.h"

namespace yelm {

// Both append to the list of the set that suits the turn.
void BuildLinesAtAngle(const PageMarks& marks, Turn turn, const FindTextSettings& settings, LineSet& set);
// Only the characters on the base lines: enough to tell text from other marks.
void BuildLineCoresAtAngle(const PageMarks& marks, Turn turn, const FindTextSettings& settings, LineSet& set);

}  // namespace yelm
