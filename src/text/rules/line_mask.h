// Which pixels belong to the rules that were found. The mask has the page's size and is black at those pixels.
#pragma once

#include "text/rules/rule_search.h"

namespace yelm {

void PaintLongLines(const RuleView& view, MutableImageView mask);
// Adds the rough edges and short spurs, up to `fringe` - 1 rows, but not strokes that lead further away.
void AddLineFringes(const RuleView& view, int fringe, MutableImageView mask);
// Takes out the pixels that connect a stroke above a line with one below it.
void StitchAcrossLines(const RuleView& view, MutableImageView mask);
// Adds the dashes into which a thin line has broken up, between its ends and beyond them.
Status CompleteBrokenLines(const RuleView& view, const RuleView& across, const FindLinesSettings& settings,
                           MutableImageView mask);

}  // namespace yelm
