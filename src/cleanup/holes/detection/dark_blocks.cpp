/*
 * Reduces the mask to one grey pixel per block and marks the dark blocks in the band where holes
 * may lie. The band is walked along the upright sides and then the level ones. Blocks near a
 * corner may be visited twice, which does no harm because marking them again changes nothing. At
 * finer resolutions thin lines are then taken out.
 */
#include "cleanup/holes/detection/dark_blocks.h"

#include "imaging/bitonal/black_counts.h"
#include "imaging/marks/flood.h"

namespace yelm {
namespace {

constexpr int kBlock = kHoleBlockSize;

// Below this, the narrowest holes are themselves one block wide.
constexpr int kLeastDpiForThinLines = 300;
// Both interim values differ from 0 and from kMarked, so a thin block still counts as occupied but
// not as solid.
constexpr uint8_t kThin = 168;
constexpr uint8_t kThinButAttached = 169;

// Where the two borders of the band along a side cross a row, or a column.
Span CrossingOf(const HoleBand& band, Side side, int line) {
  const auto crossing = [&](const Tetragon& outline) {
    const auto [from, to] = SideOf(outline, side);
    return IsVertical(side) ? GetLineXAtRow(from, to, line) : GetLineXAtRow(Transposed(from), Transposed(to), line);
  };
  // The band starts at the outer outline. On the right and bottom that is the larger coordinate,
  // so the ends are swapped to keep the span ascending.
  return IsNearSide(side) ? Span{crossing(band.start), crossing(band.end)}
                          : Span{crossing(band.end), crossing(band.start)};
}

// Visits whole blocks only. The row limit keeps all 8 pixel rows inside the mask, and in a mask
// 100 pixels wide the last column is 11, since the remaining 4 pixels fill no block.
void ForEachBlockAlongUprightSides(const HoleBand& band, Size mask, auto visit) {
  const Tetragon& outer = band.start;
  const int top = std::max(0, RoundToInt(std::min(outer.top_left.y, outer.top_right.y)));
  const int end = std::min(mask.height - kBlock, RoundToInt(std::max(outer.bottom_left.y, outer.bottom_right.y)));
  for (int row = top / kBlock; row * kBlock < end; ++row) {
    for (const Side side : {Side::kLeft, Side::kRight}) {
      const Span x = CrossingOf(band, side, row * kBlock);
      for (int column = std::max(0, x.first / kBlock); column < std::min(mask.width, x.last) / kBlock; ++column) {
        visit(column, row);
      }
    }
  }
}

void ForEachBlockAlongLevelSides(const HoleBand& band, Size mask, auto visit) {
  const Tetragon& outer = band.start;
  const int left = std::max(0, RoundToInt(std::min(outer.top_left.x, outer.bottom_left.x)));
  const int end = std::min(mask.width, RoundToInt(std::max(outer.top_right.x, outer.bottom_right.x)));
  for (int column = left / kBlock; column < end / kBlock; ++column) {
    for (const Side side : {Side::kTop, Side::kBottom}) {
      const Span y = CrossingOf(band, side, column * kBlock);
      for (int row = std::max(0, y.first / kBlock); row * kBlock < std::min(mask.height - kBlock, y.last); ++row) {
        visit(column, row);
      }
    }
  }
}

// Rules and the rim of backing around the page would tie holes together.
void RemoveThinLines(MutableImageView blocks) {
  // The outermost blocks are left out because the rules read a neighbour on each side.
  const auto for_inner_blocks = [&](auto rule) {
    for (int y = 1; y < blocks.height() - 1; ++y) {
      uint8_t* row = blocks.row(y);
      for (int x = 1; x < blocks.width() - 1; ++x) {
        if (row[x] != 0)
          rule(row[x], PerSide<uint8_t>{row[x - 1], row[x + 1], blocks.row(y - 1)[x], blocks.row(y + 1)[x]});
      }
    }
  };
  // A block is thin if both its neighbours in one direction are empty. Thin blocks stay nonzero,
  // so the result does not depend on the order of the walk.
  for_inner_blocks([](uint8_t& block, PerSide<uint8_t> next) {
    if ((next.top == 0 && next.bottom == 0) || (next.left == 0 && next.right == 0)) block = kThin;
  });
  // A thin block beside a solid one is probably part of its ragged edge and is spared. It does not
  // become kMarked yet, so the sparing reaches just one block along a line.
  for_inner_blocks([](uint8_t& block, PerSide<uint8_t> next) {
    const bool attached = std::ranges::any_of(kSides, [&](Side side) { return next[side] == kMarked; });
    if (block == kThin && attached) block = kThinButAttached;
  });
  for_inner_blocks([](uint8_t& block, PerSide<uint8_t> /*next*/) { block = block == kThin ? 0 : kMarked; });
}

}  // namespace

Image MarkDarkBlocks(const HoleSearch& search) {
  const ImageView mask = search.mask;
  Image blocks({DivideRoundingUp(mask.width(), kBlock), DivideRoundingUp(mask.height(), kBlock)}, PixelFormat::kGray,
               {mask.x_dpi() / kBlock, mask.y_dpi() / kBlock});
  // At 50 percent this is 32 of the 64 pixels, so a block needs 33 to be marked.
  const int most_black = search.settings.Mask_Fill_Percent * kBlock * kBlock / 100;
  const auto mark_if_dark = [&](int column, int row) {
    // Eight bitonal pixels fill one byte, so the block's column serves as its byte offset in the
    // row.
    const Rect bytes{column, row * kBlock, column, row * kBlock + kBlock - 1};
    if (CountBlackPixelsInByteBox(mask, bytes) > most_black) blocks.row(row)[column] = kMarked;
  };
  ForEachBlockAlongUprightSides(search.reach, mask.size(), mark_if_dark);
  ForEachBlockAlongLevelSides(search.reach, mask.size(), mark_if_dark);
  if (mask.x_dpi() >= kLeastDpiForThinLines) RemoveThinLines(blocks);
  return blocks;
}

}  // namespace yelm
