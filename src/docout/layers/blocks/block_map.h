// Which blocks of the page a layer covers. A block is one JPEG block of the layer's colour image.
#pragma once

#include "docout/document_records.h"

namespace yelm {

// The values of LayerRecord::blockMap.
inline constexpr uint8_t kBlockUnused = 0;
inline constexpr uint8_t kBlockPlain = 64;    // shows nothing but the page's background colour
inline constexpr uint8_t kBlockFringe = 128;  // only continues the colour of a neighbour
inline constexpr uint8_t kBlockUsed = 255;

// In pixels of the page.
inline int BlockSideOf(const LayerRecord& layer) { return LayerRecord::kBlockPixels * layer.reduction; }

inline Rect PixelsOfBlocks(const Rect& blocks, int side, ImageView image) {
  return Rect{blocks.left * side, blocks.top * side, (blocks.right + 1) * side - 1, (blocks.bottom + 1) * side - 1}
      .ClippedTo(image.bounds());
}

// Calls `visit` with the place of each block of an image and with its pixels.
template <typename Visit>
void ForEachBlockOf(ImageView image, int side, Visit visit) {
  for (int y = 0; y * side < image.height(); ++y) {
    for (int x = 0; x * side < image.width(); ++x) visit(PixelPoint{x, y}, PixelsOfBlocks({x, y, x, y}, side, image));
  }
}

inline uint8_t& CellOf(LayerRecord& layer, PixelPoint block) { return layer.blockMap.row(block.y)[block.x]; }

// A map that is kBlockUsed for the blocks that the edge of a picture cuts through or borders from within.
Image MarkPictureEdgeBlocks(Size blocks, int side, std::span<const Rect> pictures);

// These two fill the auxiliary image: the mask, carried one pixel beyond its blocks, so that a viewer that interpolates
// the colours finds the right ones there.
void ExtendBackgroundEdges(LayerRecord& background, ImageView picture_edges);
// Adds to an auxiliary image that is to be kept; the blocks that are reached become used then, and else fringes.
void ExtendLayerEdges(LayerRecord& layer, bool keep);

// To the rectangle around its used blocks. Without any, the map becomes empty.
void CropLayerToBlocks(LayerRecord& layer);
void RemoveEmptyLayers(LayerList& layers);
// Replaces a layer by two for as long as that saves a large area.
void SplitLayersAtEmptyAreas(LayerList& layers);

}  // namespace yelm
