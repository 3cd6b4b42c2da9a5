// Choosing between a cell and its parts.
#pragma once

#include "text/recognition/character_cell.h"
#include "text/recognition/field_template.h"

namespace yelm {

// Some letters fall into parts that read well on their own, as "D" into "[" and ")", and some pairs pass for one
// letter. Adjusts the margins so that the likelier reading wins.
void JudgeSplit(CharacterCell& whole, Cells& parts, const Alphabet& alphabet);

// A split is as sure as its weakest part.
double SmallestMargin(std::span<const CharacterCell> parts);

// Takes of each cell the surest of its readings.
Cells ChooseCellReadings(const Vector<SplitCandidates>& candidates);

}  // namespace yelm
