#include "pagedetect/page_image/filler_bands.h"

#include <algorithm>
#include <cstdlib>
#include <ranges>

#include "imaging/channel_dispatch.h"
#include "imaging/drawing/pasting.h"
#include "pagedetect/side_frame.h"

namespace yelm {
namespace {

constexpr int kLinesAlwaysKept = 16;
// The lines next to a scanner's filler are blended with it.
constexpr int kBlendedLines = 2;

const uint8_t* ReferencePixel(ImageView image, Side side) {
  return IsNearSide(side) ? image.pixel(0, 0) : image.pixel(image.width() - 1, image.height() - 1);
}

// The band's width, or nothing when the whole image is uniform. A scanner's filler meets the scanned area along the
// whole length of a line. Where the band's colour goes on past its first differing line, the band is the page's own
// margin, and what differs there are the page's marks: they stay, however close they come to the edge.
std::optional<int> MeasureBand(ImageView image, Side side, int tolerance) {
  const int reference = *ReferencePixel(image, side);
  const int lines = LengthAcross(side, image.size());
  const auto along = std::views::iota(0, LengthAlong(side, image.size()));
  for (int depth = 0; depth < lines - kLinesAlwaysKept; ++depth) {
    const auto differs = [&](int position) {
      const PixelPoint at = PixelAtSide(side, position, IsNearSide(side) ? depth : lines - 1 - depth);
      return std::abs(*image.pixel(at.x, at.y) - reference) > tolerance;
    };
    if (std::ranges::none_of(along, differs)) continue;
    if (depth == 0) return 0;
    return depth + (std::ranges::all_of(along, differs) ? kBlendedLines : 0);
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
    const std::optional<int> band = MeasureBand(image, side, tolerance);
    if (band) width = *band;
    if (band > 0 && !results.Found_Bands) {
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
