// Deciding which of the lines built at the four angles stay, and tidying those.
#pragma once

#include "records/find_text_settings.h"
#include "text/finder/candidate_lines.h"

namespace yelm {

// Joins lines that lie level and touch, until no two do.
void JoinLinePieces(Vector<CandidateLine>& lines, const FindTextSettings& settings);
void RemoveContainedLines(Vector<CandidateLine>& lines);
void RemoveUnsupportedLines(Vector<CandidateLine>& lines, const FindTextSettings& settings, int dpi);

// All of that and the rest. The lines end up in reading order, with their statistics.
void RefineLines(PageMarks& marks, const FindTextSettings& settings, LineSet& set);

}  // namespace yelm
