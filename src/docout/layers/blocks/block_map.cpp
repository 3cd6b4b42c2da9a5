/*
 * Maintains the map that tells how each block of a layer is used, and cuts layers down by it. The
 * extending functions carry mask pixels one step over block borders into the auxiliary image,
 * which later decides where colours are taken, while the mask stays as it was. Cropping and
 * splitting copy the remaining blocks into new records and adjust their position on the page.
 */
#include "docout/layers/blocks/block_map.h"

#include "docout/layers/layer_masks.h"
#include "imaging/drawing/fills.h"
#include "imaging/marks/region_search.h"

namespace yelm {
namespace {

constexpr int kLeastSplitGain = 1000;  // blocks
constexpr PerSide<PixelPoint> kOutwards{{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

Rect EdgeOf(const Rect& box, Side side) {
  const int x = IsNearSide(side) ? box.left : box.right;
  const int y = IsNearSide(side) ? box.top : box.bottom;
  return IsVertical(side) ? Rect{x, box.top, x, box.bottom} : Rect{box.left, y, box.right, y};
}

void FillCells(MutableImageView map, const Rect& cells, uint8_t value) { FillRect(map, cells, {value, value, value}); }

// Calls `visit` with each side of the layer's blocks that has a neighbour, that neighbour, and the pixels of the side.
template <typename Visit>
void ForEachBlockEdge(LayerRecord& layer, Visit visit) {
  ForEachBlockOf(layer.maskImage, BlockSideOf(layer), [&](PixelPoint block, const Rect& pixels) {
    if (CellOf(layer, block) == kBlockUnused) return;
    for (const Side side : kSides) {
      const PixelPoint next{block.x + kOutwards[side].x, block.y + kOutwards[side].y};
      if (layer.blockMap.bounds().Contains(next.x, next.y)) visit(side, next, EdgeOf(pixels, side));
    }
  });
}

void CarryOutwards(LayerRecord& layer, Side side, const Rect& edge) {
  // Needs a neighbouring block on that side, which ForEachBlockEdge checks; at the image's border
  // the step would lead outside.
  const PixelPoint step = kOutwards[side];
  ForEachPixelOfShade(layer.maskImage, edge, Shade::kLight,
                      [&](int x, int y) { SetWhite(layer.auxImage.row(y + step.y), x + step.x); });
}

void MarkBlocksWithContent(LayerRecord& layer, uint8_t value) {
  ForEachBlockOf(layer.auxImage, BlockSideOf(layer), [&](PixelPoint block, const Rect& pixels) {
    uint8_t& cell = CellOf(layer, block);
    // Cells that already have a use keep it, so a plain block stays plain.
    if (cell == kBlockUnused && HasPixelOfShade(layer.auxImage, pixels, Shade::kLight)) cell = value;
  });
}

// `blocks` counts from the layer's own corner.
LayerRecord CopyLayerRect(const LayerRecord& layer, const Rect& blocks) {
  const Rect pixels = PixelsOfBlocks(blocks, BlockSideOf(layer), layer.maskImage);
  // Positions add up: block 3 of a layer that starts at block 10 lies at 13 on the page.
  const Rect on_page = blocks.Shifted(layer.blockX0, layer.blockY0);
  return {.reduction = layer.reduction,
          .rate = layer.rate,
          .foreground = layer.foreground,
          .blockX0 = on_page.left,
          .blockY0 = on_page.top,
          .blockX1 = on_page.right,
          .blockY1 = on_page.bottom,
          .maskImage = CopyImageRect(layer.maskImage, pixels),
          .auxImage = layer.auxImage.empty() ? Image() : CopyImageRect(layer.auxImage, pixels),
          .blockMap = CopyImageRect(layer.blockMap, blocks),
          .maskInverted = layer.maskInverted};
}

}  // namespace

Image MarkPictureEdgeBlocks(Size blocks, int side, std::span<const Rect> pictures) {
  Image map(blocks, PixelFormat::kGray, {}, kBlockUnused);
  const auto blocks_of = [&](const Rect& box) {
    return Rect{box.left / side, box.top / side, box.right / side, box.bottom / side};
  };
  for (const Rect& box : pictures) {
    // The first ring is the blocks that hold the box's outermost pixels, the second those reached
    // a block's side less one further in. With a side of 32 and a left edge at 40, these are
    // columns 40 / 32 = 1 and 71 / 32 = 2.
    for (const Rect& ring : {blocks_of(box), blocks_of(box.Grown(1 - side, 1 - side))}) {
      for (const Side edge : kSides) FillCells(map, EdgeOf(ring, edge), kBlockUsed);
    }
  }
  for (const Rect& box : pictures) {
    const PerSide<int> boundaries{box.left, box.right + 1, box.top, box.bottom + 1};
    for (const Side edge : kSides) {
      // An edge on a block boundary cuts no block, so its row or column is released. This waits
      // until all rings are drawn, since a later ring could mark the cells again.
      if (boundaries[edge] % side == 0) FillCells(map, EdgeOf(blocks_of(box), edge), kBlockUnused);
    }
  }
  return map;
}

void ExtendBackgroundEdges(LayerRecord& background, ImageView picture_edges) {
  background.auxImage = CopyImageRecord(background.maskImage);
  ForEachBlockEdge(background, [&](Side side, PixelPoint next, const Rect& edge) {
    if (CellOf(background, next) != kBlockUnused || picture_edges.row(next.y)[next.x] != kBlockUnused) return;
    if (HasPixelOfShade(background.maskImage, edge, Shade::kLight)) return CarryOutwards(background, side, edge);
    const Rect beyond = edge.Shifted(kOutwards[side].x, kOutwards[side].y);
    // The strip is widened to whole bytes of eight pixels, so a column at 63 becomes 56 to 63.
    const Rect whole_bytes{beyond.left & ~7, beyond.top, beyond.right | 7, beyond.bottom};
    FillBitonalRect(background.auxImage, whole_bytes, true);
  });
}

void ExtendLayerEdges(LayerRecord& layer, bool keep) {
  // Keeping needs an auxiliary image that an earlier step has started.
  if (!keep) layer.auxImage = CopyImageRecord(layer.maskImage);
  ForEachBlockEdge(layer, [&](Side side, PixelPoint, const Rect& edge) { CarryOutwards(layer, side, edge); });
  // Blocks marked as used count when the layer is cropped, fringe blocks do not.
  MarkBlocksWithContent(layer, keep ? kBlockUsed : kBlockFringe);
}

void CropLayerToBlocks(LayerRecord& layer) {
  Rect used;
  ForEachBlockOf(layer.blockMap, 1, [&](PixelPoint block, const Rect& cell) {
    if (CellOf(layer, block) == kBlockUsed) used = used.empty() ? cell : used.UnitedWith(cell);
  });
  // Only used cells set the box, but plain and fringe cells inside it come along. Without a used
  // cell the layer becomes a blank record, which RemoveEmptyLayers knows by its empty map.
  layer = used.empty() ? LayerRecord() : CopyLayerRect(layer, used);
}

void RemoveEmptyLayers(LayerList& layers) {
  std::erase_if(layers, [](const LayerRecord& layer) { return layer.blockMap.empty(); });
}

void SplitLayersAtEmptyAreas(LayerList& layers) {
  for (size_t i = 0; i < layers.size(); ++i) {
    // The first half is tried again until it no longer splits; the second gets its turn when the
    // index moves on.
    while (const auto split = SplitMarkedRegion(layers[i].blockMap, layers[i].blockMap.bounds(), kLeastSplitGain)) {
      // Right behind the first half, so that both stay under the layers that overlap them.
      layers.insert(layers.begin() + static_cast<ptrdiff_t>(i) + 1, CopyLayerRect(layers[i], split->second));
      // Comes after the copy above, because both halves are counted from the corner of the
      // undivided layer.
      layers[i] = CopyLayerRect(layers[i], split->first);
    }
  }
}

}  // namespace yelm
