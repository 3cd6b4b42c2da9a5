#include "pagedetect/page_image/filler_bands.h"

#include <cstdlib>

#include "imaging/channel_dispatch.h"
#include "imaging/drawing/pasting.h"
#include "pagedetect/side_frame.h"

namespace yelm {
namespace {

constexpr int kLinesAlwaysKept = 16;
// The lines next to a band are blended with it.
constexpr int kBlendedLines = 2;

const uint8_t* ReferencePixel(ImageView image, Side side) {
  return IsNearSide(side) ? image.pixel(0, 0) : image.pixel(image.width() - 1, image.height() - 1);
}

// Nothing when the whole image is uniform.
std::optional<int> CountUniformLines(ImageView image, Side side, int tolerance) {
  const int reference = *ReferencePixel(image, side);
  const int lines = LengthAcross(side, image.size());
  for (int depth = 0; depth < lines - kLinesAlwaysKept; ++depth) {
    for (int along = 0; along < LengthAlong(side, image.size()); ++along) {
      const PixelPoint at = PixelAtSide(side, along, IsNearSide(side) ? depth : lines - 1 - depth);
      if (std::abs(*image.pixel(at.x, at.y) - reference) > tolerance) return depth;
    }
  }
  return std::nullopt;
}

}  // namespace

void MeasureUniformBorders(ImageView image, int tolerance, PageDetectResults& results) {
  results.Found_Bands = false;
  for (const Side side : {Side::kLeft, Side::kTop, Side::kRight, Side::kBottom}) {
    int& width = results.Found_Band[side];
    width = std::max(width, 0);
    if (width == 0) continue;
    const std::optional<int> lines = CountUniformLines(image, side, tolerance);
    if (lines) width = *lines == 0 ? 0 : *lines + kBlendedLines;
    if (lines > 0 && !results.Found_Bands) {
      results.Found_Bands = true;
      std::copy_n(ReferencePixel(image, side), ColorChannelsOf(image), results.Band_Bkg.begin());
    }
  }
  if (!results.Found_Bands) results.Found_Band = {};
}

void CutUniformBorders(const PerSide<int>& bands, Image& image) {
  image.CropInPlace(InsideMargins(image.size(), bands));
}

Status RestoreUniformBorders(const PerSide<int>& bands, Image uncut, Image& image) {
  uncut.set_resolution(image.resolution());
  YELM_TRY(PasteImage(image, uncut, bands.left, bands.top));
  image = std::move(uncut);
  return kOk;
}

}  // namespace yelm
