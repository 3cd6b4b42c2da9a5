#pragma once

#include "binarize/pictures/block_grid.h"

namespace yelm {

// Joins the pieces of broken pictures, the cheapest pair first, while a common box wastes less than `combine_gain`
// blocks.
void MergeRegionPairs(BlockGrid& grid, BlockRegions& regions, int combine_gain);

}  // namespace yelm
