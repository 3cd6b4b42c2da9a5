#pragma once

#include "text/finder/candidate_lines.h"

namespace yelm {

// The holes of dark letters form lines of light ones, and the reverse. This removes such lines from both sets.
void ResolveShadeConflicts(LineSet& dark, LineSet& light);

}  // namespace yelm
