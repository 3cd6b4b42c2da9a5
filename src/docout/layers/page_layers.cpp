/*
 * Builds the layers of a page that has been analysed. Picture boxes are tidied and colours along
 * strokes are snapped, then the profile selects two layers, a palette of inks or blocks. The first
 * two ways share the making of the paper layer, and both repaint the page image inside the picture
 * boxes to match the layers.
 */
#include "docout/layers/page_layers.h"

#include "docout/layers/blocks/block_layers.h"
#include "docout/layers/layer_masks.h"
#include "docout/layers/palette/text_labels.h"
#include "docout/layers/picture_boxes.h"
#include "imaging/color/conversions.h"

namespace yelm {
namespace {

constexpr int kPictureMargin = 2;  // pixels

// The layer of the pixels that have `shade` in the bitonal page and are not of a picture. Whichever are the dark ones
// need less detail.
Result<LayerRecord> BuildShadeLayer(const CompressionProfile& profile, const SeparatedPage& page, ImageView snapped,
                                    Shade shade) {
  const bool text = shade == Shade::kDark;
  // On an inverted page the text is light, so the paper is the dark layer and takes the foreground
  // reduction.
  const bool dark = text != page.inverted;
  LayerRecord layer{.reduction = dark ? profile.foregroundReduction : profile.backgroundReduction,
                    .rate = profile.layerRate,
                    .foreground = text,
                    .maskImage = text ? CopyInvertedPixels(page.bitonal) : CopyImageRecord(page.bitonal),
                    .maskInverted = dark};
  // Up to here white selects pixels. Pictures are taken out before the colours are gathered, so
  // they do not tint the layer.
  ExcludeFromMask(layer.maskImage, page.picture_mask);
  YELM_ASSIGN(layer.colorImage, BuildLayerColorImage(snapped, layer.maskImage, layer.reduction));
  // The finished text mask is black on the text; the paper's mask stays white on the paper.
  if (text) InvertImageBytes(layer.maskImage);
  return layer;
}

const uint8_t* ColorAt(const LayerRecord& layer, int x, int y) {
  return layer.colorImage.pixel(x / layer.reduction, y / layer.reduction);
}

// Otherwise the picture boxes would stand out from the smoothed page around them. `text_color` may answer null.
void RepaintAroundPictures(SeparatedPage& page, const LayerRecord& paper, auto text_color) {
  if (page.picture_mask.empty()) return;
  for (const Rect& box : page.pictures) {
    // A light pixel here is outside the pictures, so it was selected by the text or the paper
    // mask. The layer asked for its colour therefore has a colour image.
    ForEachPixelOfShade(page.picture_mask, box, Shade::kLight, [&](int x, int y) {
      const uint8_t* color = IsBlack(page.bitonal.row(y), x) ? text_color(x, y) : ColorAt(paper, x, y);
      if (color != nullptr) std::copy_n(color, 3, page.image.pixel(x, y));
    });
  }
}

Status BuildTwoLayers(const CompressionProfile& profile, ImageView snapped, SeparatedPage& page) {
  YELM_ASSIGN(LayerRecord paper, BuildShadeLayer(profile, page, snapped, Shade::kLight));
  YELM_ASSIGN(LayerRecord text, BuildShadeLayer(profile, page, snapped, Shade::kDark));
  // This has to come before the layers are moved into the page, as it still reads their colours.
  RepaintAroundPictures(page, paper, [&](int x, int y) { return ColorAt(text, x, y); });
  for (LayerRecord* layer : {&paper, &text}) {
    // Nothing was selected for this layer, so the page goes without it.
    if (layer->colorImage.empty()) continue;
    YELM_ASSIGN(const double edge_percent, MeasureEdgePercent(layer->colorImage));
    layer->rate = ComputeLayerRate(profile.layerRate, layer->foreground, edge_percent);
    page.layers.push_back(std::move(*layer));
  }
  return kOk;
}

Status BuildPaletteLayers(const CompressionProfile& profile, ImageView snapped, SeparatedPage& page) {
  Image text_mask = CopyInvertedPixels(page.bitonal);
  ExcludeFromMask(text_mask, page.picture_mask);
  // Inverted twice, so that pictures end up white like the paper and only text outside them is
  // black.
  InvertImageBytes(text_mask);
  YELM_ASSIGN(TextPalette palette, BuildTextPalette(profile, snapped, text_mask));
  const Image labels = LabelTextPixels(snapped, text_mask, palette);
  // Labelling may drop entries from the end of the palette, so this compares with what is left.
  // Text without an ink and the paper have labels beyond the entries.
  const auto has_ink = [&](int x, int y) { return labels.row(y)[x] < Count(palette.entries); };

  YELM_ASSIGN(LayerRecord paper, BuildShadeLayer(profile, page, snapped, Shade::kLight));
  RepaintAroundPictures(page, paper, [&](int x, int y) {
    return has_ink(x, y) ? palette.entries[labels.row(y)[x]].color.data() : nullptr;
  });

  // Layer number and label are the same from here on, which needs `page.layers` to be empty at the
  // start.
  for (const PaletteEntry& entry : palette.entries) {
    page.layers.push_back({.reduction = paper.reduction,
                           .rate = profile.layerRate,
                           .foreground = true,
                           .colorImage = SolidColor(entry.color),
                           .maskImage = CreateImageLike(text_mask, kWhite),
                           .maskInverted = true});
  }
  const Image box_mask = MakePictureBoxMask(page.bitonal, page.pictures);
  ForEachPixelOfShade(text_mask, text_mask.bounds(), Shade::kDark, [&](int x, int y) {
    // Text inside a picture box stays out of the ink masks, as the repainted page image shows it
    // there.
    if (has_ink(x, y) && !IsBlack(box_mask.row(y), x)) SetBlack(page.layers[labels.row(y)[x]].maskImage.row(y), x);
  });
  // The paper goes to the front only now; any earlier, it would shift the layers against their
  // labels.
  if (!paper.colorImage.empty()) page.layers.insert(page.layers.begin(), std::move(paper));
  return kOk;
}

}  // namespace

int BlockFactor(const CompressionProfile& profile, Resolution resolution) {
  // From 150 dpi on, the steps keep at least 50 blocks to the inch: 150 / 3, 200 / 4 and 300 / 6
  // are all 50.
  if (profile.fixedLayerReduction || resolution.x < 150) return 2;
  return resolution.x < 200 ? 3 : resolution.x < 300 ? 4 : 6;
}

Status BuildPageLayers(const CompressionProfile& profile, SeparatedPage& page) {
  // Growing can make boxes overlap, so overlaps are resolved afterwards.
  GrowPictureRegions(page.pictures, kPictureMargin, page.image.bounds());
  ResolvePictureOverlaps(page.pictures);
  // Taken before any repainting, so the layers get their colours from the page as it was.
  YELM_ASSIGN(const Image snapped, SnapEdgeColors(page.bitonal, page.image, page.inverted));
  if (profile.maskMode == MaskMode::kPalette) return BuildPaletteLayers(profile, snapped, page);
  if (profile.fixedLayerReduction) return BuildTwoLayers(profile, snapped, page);
  return BuildBlockLayers(profile, snapped, page);
}

}  // namespace yelm
