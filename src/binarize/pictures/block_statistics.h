#pragma once

#include "binarize/pictures/block_grid.h"
#include "binarize/pictures/page_colors.h"

namespace yelm {

inline constexpr int kNoColor = -1;

struct BlockColors {
  bool candidate = false;  // enough of it is not paper
  Bgr mean{};
  int first = kNoColor;  // labels
  int second = kNoColor;
};

struct BlockStatistics {
  int block_size = 0;  // pixels
  Grid<BlockColors> blocks;
  // For each label.
  Vector<bool> dominates_a_block;
  Vector<bool> may_be_background;  // it is one, or stretches across the page as one would
};

// Pixels that are black in `text_mask`, if there is one, are not counted.
BlockStatistics ComputeBlockStatistics(const ColorObjectSettings& settings, ImageView image, ImageView text_mask,
                                       int block_size, const PageColors& colors);

// How many of the blocks in a box that `is_counted` accepts have each label as their first colour.
Vector<int> CountFirstColors(const BlockStatistics& statistics, const Rect& box, auto is_counted) {
  Vector<int> counts(statistics.dominates_a_block.size());
  ForEachCell(box, [&](int x, int y) {
    const int label = statistics.blocks(x, y).first;
    if (label != kNoColor && is_counted(x, y)) ++counts[label];
  });
  return counts;
}

inline Vector<int> CountFirstColors(const BlockStatistics& statistics, const Rect& box) {
  return CountFirstColors(statistics, box, [](int /*x*/, int /*y*/) { return true; });
}

}  // namespace yelm
