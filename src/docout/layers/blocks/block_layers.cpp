/*
 * Separates a page into layers for paper, text, a second text colour, and two papers for blocks
 * with two paper colours. BlockSplitter measures the dark and the light pixels of each block and
 * deals them out. BuildBlockLayers then widens the masks, crops the layers to their used blocks,
 * drops or splits them, and computes their colours. Until the end, a white mask pixel belongs to
 * the layer. Roles are valid indexes only until the empty layers are removed.
 */
#include "docout/layers/blocks/block_layers.h"

#include "core/arithmetic.h"
#include "docout/layers/blocks/block_colors.h"
#include "docout/layers/layer_masks.h"
#include "docout/layers/picture_boxes.h"
#include "imaging/color/conversions.h"
#include "imaging/color/level_counts.h"

namespace yelm {
namespace {

// In the order in which they are drawn.
enum Role { kPaper, kText, kSecondText, kFirstOfTwoPapers, kSecondOfTwoPapers, kRoleCount };

constexpr int kStrayPixels = 4;          // left out at either end of a block's levels
constexpr int kLeastTwoColorRange = 73;  // levels

struct ChannelRange {
  int range = INT_MIN;
  int channel = 0;
  int midpoint = 0;

  bool has_two_colors() const { return range >= kLeastTwoColorRange; }
  // Positive for a pixel on the side of the paper, negative on the side of the ink.
  int Paleness(const uint8_t* pixel, bool inverted) const { return (pixel[channel] - midpoint) * (inverted ? -1 : 1); }
};

// A range counts both ends, so levels from 40 to 112 make 73, just enough for two colours, with
// the midpoint at 76. If too few pixels are there to give a low and a high level, the range is 1,
// which means one colour.
ChannelRange WidestChannelRange(const ChannelCounts& counts) {
  ChannelRange widest;
  for (const int channel : {kBlue, kGreen, kRed}) {
    const int low = LowLevelAfter(counts[channel], kStrayPixels).value_or(0);
    const int high = HighLevelAfter(counts[channel], kStrayPixels).value_or(0);
    if (high - low + 1 > widest.range) widest = {high - low + 1, channel, (low + high) / 2};
  }
  return widest;
}

// Deals the pixels outside the pictures out to the five layers.
class BlockSplitter {
 public:
  BlockSplitter(ImageView color, const SeparatedPage& page, LayerList& layers)
      : color_(color), page_(page), box_mask_(MakePictureBoxMask(page.bitonal, page.pictures)), layers_(layers) {}

  void SplitBlocksIntoLayers() {
    ForEachBlockOf(color_, BlockSideOf(layers_[kPaper]), [&](PixelPoint block, const Rect& pixels) {
      SplitText(block, pixels);
      SplitPaper(block, pixels);
    });
    for (LayerRecord& layer : layers_) ExcludeFromMask(layer.maskImage, box_mask_);
  }

 private:
  void ForEachPixel(const Rect& pixels, Shade shade, auto visit) const {
    ForEachPixelOfShade(page_.bitonal, pixels, shade, [&](int x, int y) {
      if (!IsBlack(box_mask_.row(y), x)) visit(x, y);
    });
  }

  std::optional<ChannelRange> Measure(const Rect& pixels, Shade shade) const {
    ChannelCounts counts{};
    ForEachPixel(pixels, shade, [&](int x, int y) {
      for (const int c : {kBlue, kGreen, kRed}) ++counts[c][color_.pixel(x, y)[c]];
    });
    // Each pixel counts once in every channel, so blue alone tells whether there was any.
    if (TotalOf(counts[kBlue]) == 0) return std::nullopt;
    return WidestChannelRange(counts);
  }

  void Add(Role role, PixelPoint block, int x, int y) {
    SetWhite(layers_[role].maskImage.row(y), x);
    CellOf(layers_[role], block) = kBlockUsed;
  }

  void SplitText(PixelPoint block, const Rect& pixels) {
    const std::optional<ChannelRange> levels = Measure(pixels, Shade::kDark);
    if (!levels) return;
    CellOf(layers_[kText], block) = kBlockUsed;
    if (!levels->has_two_colors()) return;
    ForEachPixel(pixels, Shade::kDark, [&](int x, int y) {
      // Pixels on the ink's side, and those right at the midpoint, stay in the first text layer;
      // the paler ones move to the second.
      if (levels->Paleness(color_.pixel(x, y), page_.inverted) <= 0) return;
      SetBlack(layers_[kText].maskImage.row(y), x);
      Add(kSecondText, block, x, y);
    });
  }

  void SplitPaper(PixelPoint block, const Rect& pixels) {
    const std::optional<ChannelRange> levels = Measure(pixels, Shade::kLight);
    if (!levels) return;
    if (!levels->has_two_colors()) {
      CellOf(layers_[kPaper], block) = kBlockUsed;
      return;
    }
    // The outer ring stays in the paper layer too, where it continues the colours of the blocks around.
    const Rect inner = pixels.Grown(-1, -1);
    // The paper's cell stays unused here, though its mask keeps the ring. Pixels at the midpoint
    // go to the second of the two papers.
    ForEachPixel(pixels, Shade::kLight, [&](int x, int y) {
      if (inner.Contains(x, y)) SetBlack(layers_[kPaper].maskImage.row(y), x);
      Add(levels->Paleness(color_.pixel(x, y), page_.inverted) < 0 ? kFirstOfTwoPapers : kSecondOfTwoPapers, block, x,
          y);
    });
  }

  ImageView color_;
  const SeparatedPage& page_;
  Image box_mask_;
  LayerList& layers_;
};

LayerList StartLayers(const CompressionProfile& profile, const SeparatedPage& page) {
  const ImageView bitonal = page.bitonal;
  LayerList layers(kRoleCount);
  for (int role = 0; role < kRoleCount; ++role) {
    LayerRecord& layer = layers[role];
    layer.reduction = BlockFactor(profile, bitonal.resolution());
    layer.rate = profile.layerRate;
    layer.foreground = role != kPaper;
    layer.maskInverted = (role == kText || role == kSecondText) != page.inverted;
    // Paper starts with all light pixels and text with all dark ones; the other three start empty
    // and are filled by the splitter.
    layer.maskImage = role == kPaper  ? CopyImageRecord(bitonal)
                      : role == kText ? CopyInvertedPixels(bitonal)
                                      : CreateImageLike(bitonal, kBlack);
    const int side = BlockSideOf(layer);
    // Rounding up gives the cut-off blocks at the right and bottom a cell too: 100 pixels at a
    // side of 32 make 4 cells.
    layer.blockMap = Image({DivideRoundingUp(bitonal.width(), side), DivideRoundingUp(bitonal.height(), side)},
                           PixelFormat::kGray, {bitonal.x_dpi() / side, bitonal.y_dpi() / side}, kBlockUnused);
  }
  return layers;
}

// Lets a layer reach a pixel under the one that is drawn over it, so that no seam shows between them.
void GrowMaskInto(LayerRecord& lower, const LayerRecord& upper) {
  // The neighbours are looked up in a copy. Otherwise pixels set in this pass would spread
  // further, depending on the scan order.
  const Image before = CopyImageRecord(lower.maskImage);
  const Rect interior = InteriorOf(before);
  ForEachPixelOfShade(upper.maskImage, before.bounds(), Shade::kLight, [&](int x, int y) {
    const auto spreads = [&](PixelPoint step) {
      return interior.Contains(x + step.x, y + step.y) && !IsBlack(before.row(y + step.y), x + step.x);
    };
    if (std::ranges::any_of(kEightNeighbours, spreads)) SetWhite(lower.maskImage.row(y), x);
  });
}

}  // namespace

Status BuildBlockLayers(const CompressionProfile& profile, ImageView snapped, SeparatedPage& page) {
  LayerList layers = StartLayers(profile, page);
  BlockSplitter(snapped, page, layers).SplitBlocksIntoLayers();
  LayerRecord& paper = layers[kPaper];
  ExtendBackgroundEdges(paper, MarkPictureEdgeBlocks(paper.blockMap.size(), BlockSideOf(paper), page.pictures));
  // Must come before the crop: blocks that show just the background colour become plain, and plain
  // blocks do not count as used, so the paper layer can shrink to the rest.
  YELM_ASSIGN(page.background, FindPageBackgroundColor(snapped, paper));
  // Each pass reaches one pixel further, so a lower layer extends up to two pixels under the upper
  // one.
  for (int pass = 0; pass < 2; ++pass) {
    GrowMaskInto(layers[kText], layers[kSecondText]);
    GrowMaskInto(layers[kFirstOfTwoPapers], layers[kSecondOfTwoPapers]);
  }
  ExtendLayerEdges(paper, true);

  for (LayerRecord& layer : layers) CropLayerToBlocks(layer);
  RemoveEmptyLayers(layers);
  for (LayerRecord& layer : layers) {
    // The paper has its auxiliary image already; the others start theirs from their cropped masks.
    if (layer.foreground) ExtendLayerEdges(layer, false);
  }
  SplitLayersAtEmptyAreas(layers);
  for (LayerRecord& layer : layers) {
    // Colours come after the split, since a copied part takes no colour image along.
    YELM_ASSIGN(layer.colorImage, BuildBlockLayerColor(snapped, layer));
    // Foreground layers are drawn where the mask is black, the reverse of the convention used so
    // far.
    if (layer.foreground) InvertImageBytes(layer.maskImage);
  }
  page.layers = std::move(layers);
  return kOk;
}

}  // namespace yelm
