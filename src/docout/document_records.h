// What the stages of document output hand each other.
#pragma once

#include <array>
#include <string_view>

#include "core/containers.h"
#include "core/image.h"
#include "records/color_objects.h"

namespace yelm {

// How pictures are compressed: by quality with JPEG, by rate with JPEG 2000.
struct PictureCompression {
  int bandQuality = 0;
  int bandReduction = 1;
  double bandRate = 0;
  int bandRateReduction = 1;
};

enum class MaskMode { kPalette, kStencil, kSoft };

struct CompressionProfile {
  // Below 140 dpi, below 200, below 300, and above.
  std::array<PictureCompression, 4> bands;
  int layerJpegQuality = 0;
  MaskMode maskMode = MaskMode::kPalette;
  bool fullPageBackground = false;
  // For pictures. The library has no such encoder, so a page that needs it is kUnsupported.
  bool jpeg2000 = false;
  // Chooses the two-layer separation. Its layers would suit JPEG 2000, but are written as JPEG.
  bool fixedLayerReduction = false;
  bool pdfA = false;

  // For the separation into layers.
  int binarizeLevel = 3;  // the position of both of the binarizer's sliders
  bool ignorePictures = true;
  bool paperWhiteBalance = false;
  int backgroundReduction = 4;
  int foregroundReduction = 7;
  double layerRate = 0.003;
  int minPaletteColors = 12;      // a palette is not merged down to fewer
  int paletteMergeLimit = 30000;  // thousandths of a L*u*v* distance

  // Accepted from a request, but without effect.
  bool reservedFlag = false;
  double ratio1 = 0.82;
  double ratio2 = 1;

  const PictureCompression& BandOf(Resolution page) const {
    return bands[page.x < 140 ? 0 : page.x < 200 ? 1 : page.x < 300 ? 2 : 3];
  }
};

// One layer of a page that was separated into colours and masks.
struct LayerRecord {
  static constexpr int kBlockPixels = 8;  // of the colour image

  int reduction = -1;  // of the colour image against the page
  double rate = 0;
  bool foreground = false;  // drawn only where the mask is black; other layers cover the mask's whole area
  int blockX0 = 0;
  int blockY0 = 0;
  int blockX1 = 0;
  int blockY1 = 0;
  Image colorImage;
  Image maskImage;  // bitonal, at the page's resolution
  Image auxImage;
  Image blockMap;
  bool maskInverted = false;

  // A single pixel of 1 dpi stands for its colour.
  bool is_solid() const { return colorImage.size() == Size{1, 1} && colorImage.resolution() == Resolution{1, 1}; }
  Rect page_box() const {
    return maskImage.bounds().Shifted(kBlockPixels * blockX0 * reduction, kBlockPixels * blockY0 * reduction);
  }
};
using LayerList = Vector<LayerRecord>;

// A text that lies invisibly over the page, to be searched and selected. Lengths are pixels.
struct TextLayerItem {
  String text;
  Rect box;
  int baseline = 0;     // a y in orientations 0 and 2, else an x
  int orientation = 0;  // quarter turns
};

// The boxes of the regions that are pictures, as far as they lie in the image.
Vector<Rect> PictureBoxes(std::span<const ColorObject> regions, ImageView image);
// The pixels of a picture box, reduced by a whole factor if anything is left then.
Image CutOutPicture(ImageView image, Rect box, int reduction);

// The items of a file whose lines are "left,top,right,bottom,baseline,orientation,text", under a signature line.
Result<Vector<TextLayerItem>> ReadTextLayerFile(const char* path);

}  // namespace yelm
