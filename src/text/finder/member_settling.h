#pragma once

#include "text/finder/candidate_lines.h"

namespace yelm {

// Gives contested small marks to the nearer line, attaches stray marks, and removes specks and the lines that are then
// empty.
void SettleMembers(PageMarks& marks, LineSet& set);

}  // namespace yelm
