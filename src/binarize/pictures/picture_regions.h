#pragma once

#include "binarize/pictures/block_statistics.h"

namespace yelm {

// The pictures of a page, block by block. `grid` comes with kPlainBlock on the blocks that may never be part of one,
// and leaves with the ids of the regions.
BlockRegions BuildPictureRegions(const ColorObjectSettings& settings, const PageColors& colors,
                                 const BlockStatistics& statistics, BlockGrid& grid);

}  // namespace yelm
