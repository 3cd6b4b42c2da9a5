/*
 * Moves the edges of pictures made of blocks to the pixels where background colours begin or end.
 * RefinePictureMask does this in the mask itself, along rows and along columns, and FitBoxToMask
 * then fits a region's box to the mask that results. Both search a limited stretch around the
 * present edge, measured in blocks.
 */
#include "binarize/pictures/picture_mask.h"

#include "imaging/bitonal/black_counts.h"
#include "imaging/bitonal/runs.h"
#include "imaging/turning/quarter_turns.h"

namespace yelm {
namespace {

void RefineRow(uint8_t* row, int width, int block_size, auto is_background) {
  for (int first = FindShadeInRow(row, 0, width, Shade::kDark); first < width;) {
    const int last = FindShadeInRow(row, first, width, Shade::kLight) - 1;
    if (is_background(first)) {
      // With blocks of 20 pixels up to 40 are whitened here, while the other branch adds at most
      // 19 in front of the run.
      for (int x = first; x < std::min(width, first + 2 * block_size) && is_background(x); ++x) SetWhite(row, x);
    } else {
      for (int x = first - 1; x > std::max(first - block_size, 0) && !is_background(x); --x) SetBlack(row, x);
    }
    int next = last + 1;
    if (is_background(last)) {
      SetWhite(row, last);
      for (int x = last - 1; x > std::max(last - 2 * block_size, 0) && is_background(x); --x) SetWhite(row, x);
    } else {
      for (; next < std::min(width, last + block_size) && !is_background(next); ++next) SetBlack(row, next);
    }
    // The search goes on behind the pixels just blackened, so they are not taken for a new run.
    first = next < width ? FindShadeInRow(row, next, width, Shade::kDark) : width;
  }
}

}  // namespace

void RefinePictureMask(ImageView image, const PageColors& colors, const BlockStatistics& statistics, Image& mask) {
  for (const Axis axis : kAxes) {
    for (int y = 0; y < mask.height(); ++y) {
      RefineRow(mask.row(y), mask.width(), statistics.block_size, [&](int x) {
        const int label = axis == Axis::kHorizontal ? colors.LabelAt(image, x, y) : colors.LabelAt(image, y, x);
        // The value for an unlabelled cell is no index into may_be_background, so it is tested
        // first.
        return label != kUnlabelledCell && statistics.may_be_background[label];
      });
    }
    // The turn makes rows of the columns for the second pass, which is why the coordinates are
    // swapped there. The second turn sets the mask upright again.
    mask = RotateQuarterAndFlip(mask);
  }
}

Rect FitBoxToMask(Rect box, ImageView mask, int block_size) {
  const PerSide<int*> edges{&box.left, &box.right, &box.top, &box.bottom};
  // Left and right come last and are tested within the rows that top and bottom have settled on.
  for (const Side side : {Side::kTop, Side::kBottom, Side::kLeft, Side::kRight}) {
    const auto holds_picture = [&](int line) {
      return CountBlackPixelsInBox(mask, IsVertical(side) ? Rect{line, box.top, line, box.bottom}
                                                          : Rect{box.left, line, box.right, line}) > 0;
    };
    const Span lines = IsVertical(side) ? mask.bounds().columns() : mask.bounds().rows();
    const int outwards = IsNearSide(side) ? -1 : 1;
    int& edge = *edges[side];
    if (holds_picture(edge)) {
      for (int step = 1; step < block_size && holds_picture(edge + outwards); ++step) edge += outwards;
    } else {
      for (int step = 1; step < 2 * block_size && lines.Contains(edge - outwards) && !holds_picture(edge); ++step)
        edge -= outwards;
    }
  }
  return box;
}

}  // namespace yelm
