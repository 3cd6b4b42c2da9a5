// Finds the lines of a machine-readable zone among the boxes that look like its characters.
#pragma once

#include "readers/line/line_candidates.h"

namespace yelm {

struct MrzCandidates {
  CandidateBoxes characters;
  CandidateBoxes fillers;  // the "<", which other print does not have
};

struct MrzLine {
  CodeLine line;
  LineMembers members;
};

// Up to three parallel lines of one size, the most convincing first.
Vector<MrzLine> LocateMrzLines(Size page, const MrzCandidates& candidates, int min_characters);

}  // namespace yelm
