/*
 * Produces the black and white image in which the page's edges are looked for. The picture is
 * reduced to grey and binarized by its gradients, and the margins are then painted over; a
 * separate pass can blacken pixels near the borders by their original colour. Both painting and
 * marking work on bands laid along the sides of a box.
 */
#include "pagedetect/page_image/bitonal_work_image.h"

#include "binarize/thresholding/gradient_threshold.h"
#include "imaging/channel_dispatch.h"
#include "imaging/color/conversions.h"
#include "imaging/drawing/fills.h"
#include "pagedetect/side_frame.h"

namespace yelm {
namespace {

constexpr int kLocalContrast = 192;

// The part of a box that lies within `depth` of one of its sides.
Rect BandAlong(Side side, const Rect& box, int depth) {
  // Rectangles include their last row and column, hence the 1 taken off below: a depth of 5 from
  // column 0 covers 0 to 4. Capping the depth keeps a band inside its box.
  depth = std::min(depth, SpanAcross(side, box).length());
  const PerSide<Rect> bands{{box.left, box.top, box.left + depth - 1, box.bottom},
                            {box.right - depth + 1, box.top, box.right, box.bottom},
                            {box.left, box.top, box.right, box.top + depth - 1},
                            {box.left, box.bottom - depth + 1, box.right, box.bottom}};
  return bands[side];
}

// A single channel outside its range, whose ends count as inside, is enough to rule the backing
// out.
bool MayBeBacking(const uint8_t* pixel, int channels, const BackgroundThresholds& backing) {
  for (int channel = 0; channel < channels; ++channel) {
    if (pixel[channel] < backing.dark[channel] || pixel[channel] > backing.bright[channel]) return false;
  }
  return true;
}

}  // namespace

void PaintBitonalMargins(MutableImageView bitonal, const PerSide<int>& margins, bool white) {
  for (const Side side : kSides) {
    if (margins[side] > 0) FillBitonalRect(bitonal, BandAlong(side, bitonal.bounds(), margins[side]), white);
  }
}

void MarkForegroundNearBorders(const PageDetectSettings& settings, ImageView image, MutableImageView bitonal) {
  const Rect searched = InsideMargins(image.size(), settings.offsets);
  for (const Side side : kSides) {
    // An inch deep along vertical sides and a quarter inch along the others: 200 and 50 pixels at
    // 200 dpi.
    const Rect band = BandAlong(side, searched, IsVertical(side) ? image.x_dpi() : image.x_dpi() / 4);
    for (int y = band.top; y <= band.bottom; ++y) {
      for (int x = band.left; x <= band.right; ++x) {
        if (!MayBeBacking(image.pixel(x, y), ColorChannelsOf(image), settings.background.original)) {
          SetBlack(bitonal.row(y), x);
        }
      }
    }
  }
}

Result<Image> MakeBitonalWorkImage(const PageDetectSettings& settings, ImageView image) {
  YELM_ASSIGN(const Image gray, ConvertImageToGray(image, kAnalysisWeights));
  Image bitonal =
      BinarizeByGradient(gray, {.gradient = settings.page_detect_contrast_thr, .local_contrast = kLocalContrast});
  // Done last, so that edges found within the margins are wiped out again.
  PaintBitonalMargins(bitonal, settings.offsets, /*white=*/true);
  return bitonal;
}

}  // namespace yelm
