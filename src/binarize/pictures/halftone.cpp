/*
 * Turns the picture areas of a bitonal page into black and white dots that imitate the tones of a
 * grey or colour source. RenderPicturesAsHalftone finds the box around the picture labels,
 * TonesOfDots makes a grey image with one pixel for a dot, and ErrorDiffuseRectangle decides which
 * dots are black. The dots are then spread back over the page, where the index image decides which
 * pixels change. Its picture labels must therefore be in place before the call.
 */
#include "binarize/pictures/halftone.h"

#include "binarize/pictures/block_grid.h"
#include "imaging/color/conversions.h"
#include "imaging/filters/tone_curves.h"
#include "imaging/geometry/measures.h"
#include "imaging/scaling/scaling.h"
#include "records/index_image.h"

namespace yelm {
namespace {

constexpr Size kDotSizes[] = {{4, 4}, {3, 3}, {2, 2}, {1, 2}, {1, 1}};  // by quality
constexpr int kErrorScale = 16;

// In whole bytes of a bitonal row.
Rect PictureBox(ImageView index_image) {
  PointBox bytes;
  for (int y = 0; y < index_image.height(); ++y) {
    for (int byte = 0; byte < index_image.width() / 8; ++byte) {
      if (std::ranges::any_of(std::span(index_image.pixel(8 * byte, y), 8), IsPictureLabel))
        AddPointToBox(bytes, byte, y);
    }
  }
  // The right edge is the last pixel of the last byte: bytes 3 to 5 give columns 24 to 47.
  return {8 * bytes.box.left, bytes.box.top, 8 * bytes.box.right + 7, bytes.box.bottom};
}

// One pixel for each dot.
Result<Image> TonesOfDots(const HalftoneSettings& settings, ImageView source, const Rect& box, Size dot) {
  Image gray = source.is_gray() ? CopyImageRecord(source)
                                : Image(source.size(), PixelFormat::kGray, source.resolution(), kWhite);
  if (source.is_color())
    ForEachCell(box, [&](int x, int y) { gray.row(y)[x] = kAnalysisWeights.GrayOf(source.pixel(x, y)); });
  AdjustToneByLevels(gray, settings.SliderPos, settings.SliderPosNeutral, box);
  if (dot.width > 1) return DownscaleImageByInteger(gray, dot.width);
  // Rounding up gives the last row a dot of its own: 5 rows make 3, and row 4 looks up dot row 2.
  if (dot.height > 1) return ScaleImageToHeight(gray, (gray.height() + 1) / 2);
  return gray;
}

// Floyd-Steinberg in sixteenths of a level, over the box and one pixel around it. The rest of `size` is white.
Image ErrorDiffuseRectangle(ImageView gray, Rect box, Size size) {
  Image dots(size, PixelFormat::kBitonal, gray.resolution(), kWhite);
  box = box.Grown(1, 1).ClippedTo(gray.bounds());
  Vector<int> from_above(gray.width());
  for (int y = box.top; y <= box.bottom; ++y) {
    int from_left = 0;
    int below_previous = 0;  // gathered so far for the pixel below the previous one
    int below_this = 0;
    for (int x = box.left; x <= box.right; ++x) {
      // Masking with -16 rounds the share from above down to whole levels, while the share from
      // the left keeps its sixteenths.
      int error = kErrorScale * gray.row(y)[x] + (from_above[x] & -kErrorScale) + from_left;
      if (error < kErrorScale * 128) {
        SetBlack(dots.row(y), x);
      } else {
        error -= kErrorScale * kWhite;
      }
      // The error is shared out as 7, 3, 5 and 1 sixteenths: 160 gives 70 to the right, 30 below
      // left, 50 below and 10 below right.
      const int sixteenth = error >> 4;
      from_left = (error >> 1) - sixteenth;
      // This row has already read the entry, so it can now hold the share for the row below.
      if (x > box.left) from_above[x - 1] = below_previous + (error >> 3) + sixteenth;
      below_previous = below_this + (error >> 2) + sixteenth;
      below_this = sixteenth;
    }
    if (box.right == gray.width() - 1) from_above[box.right] = below_previous;
  }
  return dots;
}

}  // namespace

Status RenderPicturesAsHalftone(const HalftoneSettings& settings, ImageView source, MutableImageView page,
                                MutableImageView index_image) {
  if (source.is_bitonal() || !page.is_bitonal() || source.size() != page.size() || index_image.size() != page.size()) {
    return kInvalidParameter;
  }
  const Rect box = PictureBox(index_image);
  if (box.height() < 2) return kOk;

  const Size dot = kDotSizes[std::clamp(settings.PictureQuality, 1, Count(kDotSizes)) - 1];
  YELM_ASSIGN(const Image tones, TonesOfDots(settings, source, box, dot));
  const Rect dot_box{box.left / dot.width, box.top / dot.height, box.right / dot.width, box.bottom / dot.height};
  const Image dots = ErrorDiffuseRectangle(tones, dot_box, page.size());
  ForEachCell(box, [&](int x, int y) {
    uint8_t& label = index_image.row(y)[x];
    if (!IsPictureLabel(label)) return;
    const bool black = IsBlack(dots.row(y / dot.height), x / dot.width);
    (black ? SetBlack : SetWhite)(page.row(y), x);
    label = (label & kLabelBits) | (black ? kDarkPictureBit : kLightPictureBit);
  });
  return kOk;
}

}  // namespace yelm
