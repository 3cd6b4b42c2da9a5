/*
 * Gathers neighbouring candidate blocks into numbered regions by flood filling, and writes each
 * region's id into the grid, which remains the record of what block belongs where. A BlockRegion
 * holds only a count and a box, which RecountRegion must renew after blocks have changed their id.
 */
#include "binarize/pictures/block_grid.h"

#include "imaging/geometry/measures.h"

namespace yelm {
namespace {

BlockRegion GrowRegion(BlockGrid& grid, PixelPoint seed, int id, int reach) {
  PointBox blocks;
  Vector<PixelPoint> waiting{seed};
  grid(seed.x, seed.y) = id;
  while (!waiting.empty()) {
    const PixelPoint block = waiting.back();
    waiting.pop_back();
    AddPointToBox(blocks, block.x, block.y);
    // A reach of 1 takes in the diagonal neighbours; 2 also bridges a gap of one block.
    ForEachCell(Rect{block.x, block.y, block.x, block.y}.Grown(reach, reach).ClippedTo(grid.bounds()),
                [&](int x, int y) {
                  if (grid(x, y) != kCandidateBlock) return;
                  // Marked before it waits, so no block is queued twice.
                  grid(x, y) = id;
                  waiting.push_back({x, y});
                });
  }
  return {id, blocks.count, blocks.box};
}

}  // namespace

BlockRegions LabelBlockRegions(BlockGrid& grid, const LabellingRules& rules) {
  BlockRegions regions;
  ForEachCell(grid.bounds(), [&](int x, int y) {
    if (grid(x, y) != kCandidateBlock || Count(regions) > rules.capacity) return;
    const BlockRegion region = GrowRegion(grid, {x, y}, kFirstRegionId + Count(regions), rules.reach);
    if (region.count >= rules.least_count && std::max(region.box.width(), region.box.height()) >= rules.least_side) {
      regions.push_back(region);
    } else {
      // The next region gets the same id, as the number of regions has not grown, so these blocks
      // must lose it first.
      RenameBlocks(grid, region.box, region.id, kRejectedBlock);
    }
  });
  return regions;
}

void RecountRegion(const BlockGrid& grid, BlockRegion& region) {
  PointBox blocks;
  ForEachCell(region.box, [&](int x, int y) {
    if (grid(x, y) == region.id) AddPointToBox(blocks, x, y);
  });
  region.count = blocks.count;
  region.box = blocks.box;
}

int RenameBlocks(BlockGrid& grid, const Rect& box, int id, int new_id) {
  int count = 0;
  ForEachCell(box, [&](int x, int y) {
    if (grid(x, y) != id) return;
    grid(x, y) = new_id;
    ++count;
  });
  return count;
}

void RemoveRegion(BlockRegions& regions, int index) {
  // A loop that removes regions as it goes forward must look at the same index again.
  regions[index] = regions.back();
  regions.pop_back();
}

}  // namespace yelm
