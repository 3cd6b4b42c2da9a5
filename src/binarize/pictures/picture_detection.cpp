/*
 * Finds the pictures of a grey or colour page and returns them as a pixel mask and a list of
 * boxes. DetectColorObjects works on a copy of the image: the page's colours are clustered, blocks
 * of pixels are judged by them, admissible blocks are joined to regions, and the regions become a
 * mask whose edges are then refined. Boxes are fitted to the refined mask, so that step has to
 * come first, and barcodes are taken out of the mask last.
 */
#include "binarize/pictures/picture_detection.h"

#include "binarize/pictures/picture_mask.h"
#include "binarize/pictures/picture_regions.h"
#include "imaging/bitonal/morphology.h"
#include "imaging/bitonal/run_painting.h"
#include "imaging/geometry/tetragon.h"

namespace yelm {
namespace {

constexpr int kMaxObjects = 999;
constexpr int kLeastObjectSide = 10;  // pixels, in one direction at least

PageArea AreaOf(const Tetragon& outline, Size image) {
  const Span all = BoundsOf(image).columns();
  if (ReachesImageCorners(outline, image)) return {Vector<Span>(image.height, all), BoundsOf(image).area()};
  PageArea page{Vector<Span>(image.height)};
  for (int y = 0; y < image.height; ++y) {
    // Where the image border cuts a row, the paper's edge is not in it and its margin cannot be kept out.
    const Span columns = GetTetragonRowSpan(outline, y);
    if (columns.first < 0 || columns.first >= columns.last || columns.last > all.last) continue;
    page.rows[y] = columns;
    page.pixels += columns.last - columns.first;
  }
  return page;
}

// A page's edge has shadows and torn paper, so two or three bytes of a bitonal row are kept from it.
bool IsOffThePage(Span page_columns, int byte) {
  const Span inner{page_columns.first / 8 + 3, page_columns.last / 8 - 3};
  // With page columns 80 to 799, bytes 13 to 96 are kept. On a page too narrow for an inner span,
  // such as columns 80 to 119, no byte is rejected.
  return page_columns.empty() || (!inner.empty() && !inner.Contains(byte));
}

BlockGrid AdmissibleBlocks(const BlockStatistics& statistics, const PageArea& page, bool fills_image,
                           ImageView barcodes) {
  BlockGrid grid(statistics.blocks.size(), kCandidateBlock);
  const int size = statistics.block_size;
  ForEachCell(grid.bounds(), [&](int column, int row) {
    const int byte = column * size / 8;
    // A block is judged by its middle row. A last block that is cut by the image may have its
    // middle below it, hence the limit.
    const int y = std::min(row * size + size / 2, Count(page.rows) - 1);
    if ((!fills_image && IsOffThePage(page.rows[y], byte)) || (!barcodes.empty() && barcodes.row(y)[byte] != kWhite)) {
      grid(column, row) = kPlainBlock;
    }
  });
  return grid;
}

// The fringes of print are as misleading as the print itself.
Image WithFringes(ImageView text) {
  Image widened = CopyImageRecord(text);
  for (int ring = 0; ring < 2 && !widened.empty(); ++ring) DilateBitonal3x3(widened);
  return widened;
}

Image MaskOfBlocks(const BlockGrid& grid, const BlockRegions& regions, int block_size, ImageView image) {
  Image mask(image.size(), PixelFormat::kBitonal, image.resolution(), kWhite);
  for (const BlockRegion& region : regions) {
    ForEachCell(region.box, [&](int column, int row) {
      // Boxes of regions can overlap, so the region's id in the grid decides which blocks are its
      // own.
      if (grid(column, row) != region.id) return;
      const Rect area = PixelsOfBlocks({column, row, column, row}, block_size).ClippedTo(mask.bounds());
      for (int y = area.top; y <= area.bottom; ++y) BlackenRowSegment(mask, y, area.columns());
    });
  }
  return mask;
}

Vector<ColorObject> ListObjects(const BlockRegions& regions, ImageView mask, int block_size, bool monochrome) {
  Vector<ColorObject> objects;
  for (const BlockRegion& region : std::span(regions).first(std::min(Count(regions), kMaxObjects))) {
    const Rect box = PixelsOfBlocks(region.box, block_size).ClippedTo(mask.bounds());
    // On a monochrome page a colour picture is listed as tinted, and its box stays at the block
    // edges instead of being fitted to the mask.
    if (monochrome && region.kind == ColorObjectKind::ColorPicture) {
      objects.push_back({ColorObjectKind::TintedPicture, box, region.first_fill_ratio});
    } else {
      objects.push_back({region.kind, FitBoxToMask(box, mask, block_size), region.first_fill_ratio});
    }
  }
  if (monochrome && Count(objects) < kMaxObjects)
    objects.push_back({ColorObjectKind::MonochromePage, {0, 0, mask.width(), mask.height()}});
  // A box of 2 by 10 pixels stays, one of 9 by 9 or 1 by 50 goes.
  std::erase_if(objects, [](const ColorObject& object) {
    const Size size = object.box.size();
    return std::min(size.width, size.height) < 2 || std::max(size.width, size.height) < kLeastObjectSide;
  });
  return objects;
}

}  // namespace

Pictures DetectColorObjects(const ColorObjectSettings& settings, const Tetragon& outline, ImageView image,
                            const PictureHints& hints) {
  if (image.is_bitonal()) return {{}, {.done = true}};
  // At 300 dpi and 15 blocks to the inch a block is 20 pixels wide. The lower limit of 1 covers
  // resolutions below ScaleSize, where the division gives 0.
  const int block_size = std::clamp(std::min(image.x_dpi(), image.y_dpi()) / settings.ScaleSize, 1, kMaxImageSide);
  const PageArea page = AreaOf(outline, image.size());
  // AnalysePageColors paints outside the page, which must not reach the caller's image.
  Image work = CopyImageRecord(image);
  const PageColors colors = AnalysePageColors(settings, work, page);
  const BlockStatistics statistics =
      ComputeBlockStatistics(settings, work, WithFringes(hints.text), block_size, colors);

  BlockGrid grid = AdmissibleBlocks(statistics, page, ReachesImageCorners(outline, image.size()), hints.barcodes);
  const BlockRegions regions = BuildPictureRegions(settings, colors, statistics, grid);
  Image mask = MaskOfBlocks(grid, regions, block_size, image);
  if (!regions.empty()) RefinePictureMask(work, colors, statistics, mask);

  const bool monochrome = IsMonochromePage(colors, statistics.dominates_a_block, settings.MaxMonochromeDist);
  ColorObjectList objects{true, ListObjects(regions, mask, block_size, monochrome)};
  // Done after the boxes are fitted, so that barcode pixels leave the mask without shifting any
  // box.
  for (int y = 0; y < hints.barcodes.height(); ++y) {
    ForEachBlackRun(hints.barcodes.row(y), mask.width(), [&](Span run) { WhitenRowSegment(mask, y, run); });
  }
  return {std::move(mask), std::move(objects)};
}

}  // namespace yelm
