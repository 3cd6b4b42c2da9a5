#pragma once

#include "binarize/pictures/block_grid.h"

namespace yelm {

// Areas are blocks of a box that its region does not fill.
struct ReshapingLimits {
  int split_gain = 0;    // a cut must save more
  int combine_gain = 0;  // a merge must waste less
  int capacity = 0;      // regions
};

// Cuts apart pictures that hang together by thin bridges.
class RegionSplitter {
 public:
  RegionSplitter(BlockGrid& grid, BlockRegions& regions, const ReshapingLimits& limits, int next_id)
      : grid_(grid), regions_(regions), limits_(limits), next_id_(next_id) {}

  // Makes every straight cut that saves more than `gain`, and tells whether there was one.
  bool SplitAll(int gain);
  // Cuts crosswise through wide gaps where no straight cut pays, as in four pictures that touch at their corners.
  void CutQuadrants(int least_empty_area);

 private:
  bool HasRoomFor(int count) const { return kFirstRegionId + Count(regions_) + count <= limits_.capacity; }
  int64_t SplitRegion(int index, int gain);
  void AppendRegionPart(BlockRegion part);
  bool QuadrantCutRegion(int index, int least_empty_area);

  BlockGrid& grid_;
  BlockRegions& regions_;
  ReshapingLimits limits_;
  int next_id_;
};

}  // namespace yelm
