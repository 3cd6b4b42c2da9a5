#pragma once

#include "cleanup/holes/detection/hole_search.h"

namespace yelm {

// The dark patches along the page's edges that have the shape of a hole, each judged by itself.
Result<Vector<HoleEntry>> FindHoleCandidates(const HoleSearch& search);

}  // namespace yelm
