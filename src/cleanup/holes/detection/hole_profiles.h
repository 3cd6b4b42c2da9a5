// The extent of a dark patch, from how much black its rows and columns hold.
#pragma once

#include "cleanup/holes/detection/hole_search.h"

namespace yelm {

// Light streaks that dust on the scanner draws through a hole. The shape fits do not look at them.
struct ExcludedColumns {
  Vector<int> columns;

  bool Contains(int x) const { return std::ranges::find(columns, x) != columns.end(); }
};

struct HoleProfile {
  Rect box;  // narrowed as far as edges were found
  ExcludedColumns excluded;
  bool looks_like_hole = false;  // distinct, compact, and from a tenth to half an inch across
};

HoleProfile AnalyseHoleProfiles(const HoleSearch& search, const Rect& box);

}  // namespace yelm
