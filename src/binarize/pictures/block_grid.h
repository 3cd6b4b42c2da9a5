// A value for each block of a page, and the regions that such blocks form.
#pragma once

#include <climits>

#include "core/containers.h"
#include "core/geometry.h"
#include "records/color_objects.h"

namespace yelm {

constexpr Rect PixelsOfBlocks(const Rect& blocks, int size) {
  return {blocks.left * size, blocks.top * size, (blocks.right + 1) * size - 1, (blocks.bottom + 1) * size - 1};
}

// Row by row.
void ForEachCell(const Rect& box, auto visit) {
  for (int y = box.top; y <= box.bottom; ++y) {
    for (int x = box.left; x <= box.right; ++x) visit(x, y);
  }
}

template <typename T>
class Grid {
 public:
  explicit Grid(Size size, T value = {}) : size_(size), cells_(static_cast<size_t>(size.width) * size.height, value) {}

  Size size() const { return size_; }
  Rect bounds() const { return BoundsOf(size_); }
  T& operator()(int x, int y) { return cells_[y * size_.width + x]; }
  const T& operator()(int x, int y) const { return cells_[y * size_.width + x]; }
  std::span<T> cells() { return cells_; }

 private:
  Size size_;
  Vector<T> cells_;
};

// Holds these values, or the id of a region.
using BlockGrid = Grid<int>;
inline constexpr int kCandidateBlock = 1;
inline constexpr int kFirstRegionId = 2;
inline constexpr int kRejectedBlock = INT_MAX - 3;
inline constexpr int kPlainBlock = INT_MAX;

struct BlockRegion {
  int id = 0;
  int count = 0;
  Rect box;
  // Settled before the region is reshaped, and inherited by its pieces.
  ColorObjectKind kind = ColorObjectKind::ColorPicture;
  double first_fill_ratio = 0;
};

using BlockRegions = Vector<BlockRegion>;

struct LabellingRules {
  int reach = 1;
  int least_side = 1;  // in one direction at least
  int least_count = 1;
  int capacity = INT_MAX;  // labelling stops with the first region beyond it
};

// Gives each group of candidates an id, or kRejectedBlock.
BlockRegions LabelBlockRegions(BlockGrid& grid, const LabellingRules& rules);
// Shrinks the box to the region's blocks within it, and counts them.
void RecountRegion(const BlockGrid& grid, BlockRegion& region);
// Gives another id to the blocks with this one in a box, and counts them.
int RenameBlocks(BlockGrid& grid, const Rect& box, int id, int new_id);
// The last region takes its place.
void RemoveRegion(BlockRegions& regions, int index);

}  // namespace yelm
