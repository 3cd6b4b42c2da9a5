// Keeps text lines, or their words, to a region of interest.
#pragma once

#include "records/text_lines.h"

namespace yelm {

enum class RegionFilter {
  kLines,  // drops the lines that do not touch the region
  kWords,  // keeps in each line the first unbroken row of words that touch it; a line without words stays as it is
};

void FilterTextLinesByRegion(RegionFilter filter, const Tetragon& region, TextLineList& list);
// By the region of interest of the current face, if it has one.
void FilterTextLinesByStoredRegion(RegionFilter filter, const AttributeStore& store, TextLineList& list);

}  // namespace yelm
