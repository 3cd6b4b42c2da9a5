#pragma once

#include "cleanup/holes/detection/hole_search.h"

namespace yelm {

// Where evenly spaced holes run along a side, takes back the rejected ones that keep their pitch, and adds those that
// are too torn to have been recognised.
void CompleteHoleColumns(const HoleSearch& search, Side side, Vector<HoleEntry>& holes);

}  // namespace yelm
