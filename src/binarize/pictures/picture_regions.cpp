/*
 * Turns the colour statistics of a page's blocks into picture regions. The blocks flagged as
 * candidates are labelled once roughly, just to clean and fill the candidate grid, then masked
 * with the caller's grid and labelled afresh. From there on the grid and the region list belong
 * together, because a region owns the blocks that carry its id. Narrow regions and those with too
 * few colours leave the list, the others have their holes closed, are cut and joined, and are
 * checked for narrowness once more.
 */
#include "binarize/pictures/picture_regions.h"

#include <cstdlib>

#include "binarize/pictures/region_merging.h"
#include "binarize/pictures/region_splitting.h"
#include "core/arithmetic.h"

namespace yelm {
namespace {

// Per channel and inclusive: 200 and 208 are similar, 200 and 209 are not.
constexpr int kSimilarLevels = 8;
constexpr int kPixelsPerGainUnit = 64;

Rect Around(int x, int y) { return {x - 1, y - 1, x + 1, y + 1}; }

bool AreSimilar(Bgr a, Bgr b) {
  return std::ranges::equal(a, b, [](int first, int second) { return std::abs(first - second) <= kSimilarLevels; });
}

// Shaded paper passes for picture, but it continues the plain paper without a step.
void PruneShadedPaper(const BlockStatistics& statistics, BlockGrid& grid) {
  // Serves as the stack of a flood fill that starts from every plain block at once.
  Vector<PixelPoint> plain;
  ForEachCell(grid.bounds(), [&](int x, int y) {
    if (grid(x, y) == kPlainBlock) plain.push_back({x, y});
  });
  while (!plain.empty()) {
    const PixelPoint from = plain.back();
    plain.pop_back();
    // The bounds shrink by one block, so the outermost blocks can start the fill but are not
    // changed by it.
    ForEachCell(Around(from.x, from.y).ClippedTo(grid.bounds().Grown(-1, -1)), [&](int x, int y) {
      // The comparison is with the neighbour, not with the starting block, so a slow gradient is
      // followed all the way: means of 240, 233 and 226 in a row all turn plain, although the ends
      // differ by 14.
      if (grid(x, y) == kPlainBlock ||
          !AreSimilar(statistics.blocks(x, y).mean, statistics.blocks(from.x, from.y).mean))
        return;
      // Marked before it is pushed, so no block enters the stack twice and the loop ends.
      grid(x, y) = kPlainBlock;
      plain.push_back({x, y});
    });
  }
}

BlockGrid FindCandidates(const ColorObjectSettings& settings, const BlockStatistics& statistics) {
  BlockGrid grid(statistics.blocks.size());
  ForEachCell(grid.bounds(),
              [&](int x, int y) { grid(x, y) = statistics.blocks(x, y).candidate ? kCandidateBlock : kPlainBlock; });
  // With 1000 blocks and a setting of 40, the 401st candidate sets off the pruning.
  if (std::ranges::count(grid.cells(), kCandidateBlock) > grid.bounds().area() * settings.PrunePictImagePerc / 100) {
    PruneShadedPaper(statistics, grid);
  }
  ForEachCell(grid.bounds(), [&](int x, int y) {
    const BlockColors& block = statistics.blocks(x, y);
    // A block of one single colour that may be background is plain, whatever its flag says. The
    // test for kNoColor comes first because the label is used as an index.
    if (block.first != kNoColor && block.second == kNoColor && statistics.may_be_background[block.first])
      grid(x, y) = kPlainBlock;
  });
  return grid;
}

Vector<int> CountRegionColors(const BlockStatistics& statistics, const BlockGrid& grid, const BlockRegion& region) {
  // Boxes of different regions may overlap, so the id decides which blocks count.
  return CountFirstColors(statistics, region.box, [&](int x, int y) { return grid(x, y) == region.id; });
}

// A large region that is mostly one colour is a tinted panel.
void RemoveLocalBackground(const ColorObjectSettings& settings, const BlockStatistics& statistics,
                           const BlockRegion& region, BlockGrid& grid) {
  if (region.count <= settings.NumBlocksThrLocalBkgCleaning) return;
  const Vector<int> counts = CountRegionColors(statistics, grid, region);
  const auto most = std::ranges::max_element(counts);
  // A region of 200 blocks with a setting of 60 needs at least 121 blocks of one colour. Positions
  // in the counts are colour labels, which is why the position of the maximum serves as the label
  // below.
  if (*most <= region.count * settings.MinPictureBackgroundPerc / 100) return;
  ForEachCell(region.box, [&](int x, int y) {
    if (grid(x, y) == region.id && statistics.blocks(x, y).first == most - counts.begin()) grid(x, y) = kPlainBlock;
  });
}

// Within a region's box, whatever is not of a colour that surrounds the box belongs to the picture.
void FillEnclosedBlocks(const ColorObjectSettings& settings, const BlockStatistics& statistics, const Rect& box,
                        BlockGrid& grid) {
  // In a grid of 100 by 100 a box of 91 by 91 is left alone, and one of 91 by 90 is still filled.
  if (box.width() > grid.size().width * 9 / 10 && box.height() > grid.size().height * 9 / 10) return;
  // Where the box touches the edge of the grid, clipping moves that side of the ring onto the
  // box's own outermost line.
  const Rect ring = box.Grown(1, 1).ClippedTo(grid.bounds());
  Vector<bool> surrounds(statistics.may_be_background.size());
  for (const Rect& side :
       {Rect{box.left, ring.top, box.right, ring.top}, Rect{box.left, ring.bottom, box.right, ring.bottom},
        Rect{ring.left, box.top, ring.left, box.bottom}, Rect{ring.right, box.top, ring.right, box.bottom}}) {
    const Vector<int> counts = CountFirstColors(statistics, side);
    for (int label = 0; label < Count(counts); ++label) {
      // One side is enough to make a colour a surrounding one. On a side of 40 blocks with a
      // threshold of 30 percent it takes 13 blocks.
      if (counts[label] > side.area() * settings.LocalBkgThreshold / 100) surrounds[label] = true;
    }
  }
  // When every colour surrounds the box, no colour can tell the picture from its surroundings.
  if (std::count(surrounds.begin(), surrounds.end(), false) == 0) return;
  ForEachCell(box, [&](int x, int y) {
    const int label = statistics.blocks(x, y).first;
    if (grid(x, y) == kPlainBlock && (label == kNoColor || !surrounds[label])) grid(x, y) = kCandidateBlock;
  });
}

// A candidate on the border with nothing behind it is the page's edge.
void TrimBorder(BlockGrid& grid) {
  const Rect all = grid.bounds();
  const auto trim = [&](const Rect& edge, int dx, int dy) {
    ForEachCell(edge, [&](int x, int y) {
      // The look inward is one block deep, and the bounds check keeps it valid in a grid of a
      // single row or column.
      if (all.Contains(x + dx, y + dy) && grid(x + dx, y + dy) == kPlainBlock) grid(x, y) = kPlainBlock;
    });
  };
  trim({0, 0, 0, all.bottom}, 1, 0);
  trim({all.right, 0, all.right, all.bottom}, -1, 0);
  // Top and bottom come after the sides and see what those cleared, so a corner block is judged
  // twice.
  trim({0, 0, all.right, 0}, 0, 1);
  trim({0, all.bottom, all.right, all.bottom}, 0, -1);
}

// A picture has many colours, and a long thin region needs more of them, because it may be a decorated rule.
std::optional<ColorObjectKind> KindOf(const ColorObjectSettings& settings, const PageColors& colors,
                                      const Vector<int>& counts, Size size) {
  int color_count = 0;
  int grays = 0;
  int chroma = 0;  // a chromatic background counts half
  bool has_background = false;
  for (int label = 0; label < Count(counts); ++label) {
    if (counts[label] == 0) continue;
    ++color_count;
    has_background = has_background || colors.IsBackground(label);
    const auto [darkest, brightest] = std::ranges::minmax(colors.palette[label].color);
    // Nearly black and nearly white colours add to the colour count, but are no evidence of gray
    // or chroma.
    if (brightest <= settings.BlackValue || darkest >= settings.WhiteValue) continue;
    if (brightest - darkest > settings.MaxGrayDiff) {
      chroma += colors.IsBackground(label) ? 1 : 2;
    } else {
      ++grays;
    }
  }
  const auto [shorter, longer] = std::minmax(size.width, size.height);
  // A region of 40 by 10 blocks loses four colours for its shape. With a MinPictureBlockSize of 6
  // it gets one back, as 40 exceeds 30, so five colours leave two to spare.
  const int spare_colors = color_count - longer / shorter + (longer > 5 * settings.MinPictureBlockSize ? 1 : 0);
  // One chromatic colour outside the background reaches 2, and so do two chromatic backgrounds.
  if (chroma >= 2 && spare_colors >= settings.ColorPictureBaseColors + (has_background ? 1 : 0))
    return ColorObjectKind::ColorPicture;
  if (grays > 0 && spare_colors >= settings.GrayPictureBaseColors) return ColorObjectKind::GrayPicture;
  return std::nullopt;
}

// The grid is not touched, so the blocks of a dropped region keep their id.
void DropPlainRegions(const ColorObjectSettings& settings, const PageColors& colors, const BlockStatistics& statistics,
                      const BlockGrid& grid, BlockRegions& regions) {
  for (int i = 0; i < Count(regions);) {
    BlockRegion& region = regions[i];
    if (const auto kind = KindOf(settings, colors, CountRegionColors(statistics, grid, region), region.box.size())) {
      region.kind = *kind;
      // Taken before holes are closed and cuts are made: 60 blocks in a box of 10 by 10 give 0.6.
      region.first_fill_ratio = region.count / static_cast<double>(region.box.area());
      ++i;
    } else {
      RemoveRegion(regions, i);
    }
  }
}

void DropNarrowRegions(const ColorObjectSettings& settings, BlockRegions& regions) {
  std::erase_if(regions, [&](const BlockRegion& region) {
    return std::min(region.box.width(), region.box.height()) < settings.MinPictureBlockSize;
  });
}

// Closes gaps of up to two blocks, and then the holes of fewer than `largest_hole` blocks.
void CloseRegionHoles(const BlockRegion& region, int largest_hole, BlockGrid& grid) {
  const Rect& box = region.box;
  // Starts one block before the box.
  Grid<uint8_t> dilated(box.Grown(1, 1).size());
  // The shift by one keeps the neighbourhoods of blocks on the box's edge inside `dilated`, so
  // nothing needs clipping.
  ForEachCell(box, [&](int x, int y) {
    if (grid(x, y) == region.id)
      ForEachCell(Around(x - box.left + 1, y - box.top + 1), [&](int u, int v) { dilated(u, v) = 1; });
  });
  BlockGrid gaps(box.size(), kPlainBlock);
  // Shrinks the dilated shape back. Between region blocks in columns 0 and 3 of a row, columns 1
  // and 2 get filled; with the second one in column 4, the three columns between stay a gap.
  ForEachCell(gaps.bounds(), [&](int x, int y) {
    ForEachCell(Around(x + 1, y + 1), [&](int u, int v) {
      if (dilated(u, v) == 0) gaps(x, y) = kCandidateBlock;
    });
  });
  for (const BlockRegion& hole : LabelBlockRegions(gaps, {})) {
    // A gap that touches the edge of the box may be open to the outside, so it does not count as a
    // hole.
    if (hole.count < largest_hole && gaps.bounds().Contains(hole.box.Grown(1, 1)))
      RenameBlocks(gaps, hole.box, hole.id, kPlainBlock);
  }
  ForEachCell(gaps.bounds(), [&](int x, int y) {
    // This can take blocks from another region whose box overlaps, so the counts must be renewed
    // afterwards.
    if (gaps(x, y) == kPlainBlock) grid(box.left + x, box.top + y) = region.id;
  });
}

void SplitAndMergeRegions(const ColorObjectSettings& settings, const ReshapingLimits& limits, int next_id,
                          BlockGrid& grid, BlockRegions& regions) {
  // One splitter serves both passes, because it carries the next free id. It works on the same
  // grid and list as the merging between them.
  RegionSplitter splitter(grid, regions, limits, next_id);
  splitter.SplitAll(limits.split_gain);
  splitter.CutQuadrants(settings.HalfScaleSizeSquared());
  MergeRegionPairs(grid, regions, limits.combine_gain);
  // Without a new cut the list is as the last merge left it, and merging again would change
  // nothing.
  if (splitter.SplitAll(limits.combine_gain)) MergeRegionPairs(grid, regions, limits.combine_gain);
}

}  // namespace

BlockRegions BuildPictureRegions(const ColorObjectSettings& settings, const PageColors& colors,
                                 const BlockStatistics& statistics, BlockGrid& grid) {
  // For blocks of 4 pixels a gain of 10 becomes 640 / 4 / 4 = 40 blocks.
  const auto in_blocks = [&](int gain) {
    return gain * kPixelsPerGainUnit / statistics.block_size / statistics.block_size;
  };
  const ReshapingLimits limits{in_blocks(settings.ThrWhiteSplitGain), in_blocks(settings.ThrWhiteCombineGain),
                               Count(grid.cells()) / Square(settings.PictureBlockDist + 1)};
  const LabellingRules rules{settings.PictureBlockDist, settings.MinPictureBlockSize, settings.MinPictureBlockCount(),
                             limits.capacity};

  BlockGrid candidates = FindCandidates(settings, statistics);
  const BlockRegions rough = LabelBlockRegions(candidates, rules);
  for (const BlockRegion& region : rough) RemoveLocalBackground(settings, statistics, region, candidates);
  // Filling follows the removal for all regions, so a removed colour comes back where it does not
  // surround the box.
  for (const BlockRegion& region : rough) FillEnclosedBlocks(settings, statistics, region.box, candidates);
  TrimBorder(candidates);
  ForEachCell(grid.bounds(), [&](int x, int y) {
    // Both labellings use region ids, so everything is reduced to plain or candidate before
    // labelling again.
    grid(x, y) = grid(x, y) == kPlainBlock || candidates(x, y) == kPlainBlock ? kPlainBlock : kCandidateBlock;
  });

  BlockRegions regions = LabelBlockRegions(grid, rules);
  // Fixed before regions are dropped: their blocks still carry the old ids, and a new piece with
  // such an id would take them over.
  const int next_id = kFirstRegionId + Count(regions);
  DropNarrowRegions(settings, regions);
  DropPlainRegions(settings, colors, statistics, grid, regions);
  for (const BlockRegion& region : regions) CloseRegionHoles(region, limits.combine_gain, grid);
  for (int i = 0; i < Count(regions);) {
    RecountRegion(grid, regions[i]);
    if (regions[i].count > 0) {
      ++i;
    } else {
      RemoveRegion(regions, i);
    }
  }
  SplitAndMergeRegions(settings, limits, next_id, grid, regions);
  // Cuts can leave pieces that are narrower than a picture may be.
  DropNarrowRegions(settings, regions);
  return regions;
}

}  // namespace yelm
