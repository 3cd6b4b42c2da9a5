/*
 * Decides whether a scanner's dark backing can be told from the page, and builds masks of where it
 * shows. Both rest on a range of levels per channel, derived from the measured backing and the
 * settings. The two-sided call runs the single one for front and back.
 */
#include "pagegeom/results/scanner_background.h"

#include "core/arithmetic.h"
#include "imaging/color/conversions.h"
#include "imaging/filters/background_maps.h"
#include "records/page_detect_settings.h"

namespace yelm {
namespace {

constexpr int kMidGray = 128;
// With no more samples than this, the extremes say less than the median.
constexpr int kFewSamples = 32;
constexpr int kExtremesMarginPercent = 25;  // of the background difference

// With a background difference of 28, levels below 100 are dark.
bool IsDark(int level, const ScannerBkgDetectSettings& settings) {
  return level < kMidGray - settings.background_difference;
}

ChannelLimits RangeOf(const ScannerBkgDetectSettings& settings, const ScannerBkgInfo& backing, bool as_gray) {
  const auto widened = [&](Bgr color, int margin) {
    // The order matters: levels pass through the gamma table, then to grey, and only then get the
    // margin, which therefore counts in final levels. Clamping stops a level of 5 less 20 from
    // wrapping round.
    for (uint8_t& level : color) level = settings.gamma ? (*settings.gamma)[level] : level;
    if (as_gray) color.fill(kLuminanceWeights.GrayOf(color.data()));
    for (uint8_t& level : color) level = ClampToByte(level + margin);
    return color;
  };
  const int difference = settings.background_difference;
  if (backing.Scanner_Bkg_Num <= kFewSamples) {
    return {widened(backing.median, -difference), widened(backing.median, difference)};
  }
  // The extremes already span the spread, so a quarter is enough: a difference of 30 gives 7 after
  // integer division.
  const int margin = difference * kExtremesMarginPercent / 100;
  return {widened(backing.min, -margin), widened(backing.max, margin)};
}

}  // namespace

bool ScannerFillBlocked(const ScannerBkgDetectSettings& settings, const ScannerBkgInfo& backing, Bgr page_color) {
  const ChannelLimits range = RangeOf(settings, backing, /*as_gray=*/false);
  bool page_in_range = true;
  for (const int channel : {kBlue, kGreen, kRed}) {
    if (!IsDark(backing.median[channel], settings)) return true;
    // A single channel that is too bright or spreads too widely blocks the fill, whatever the
    // page's colour.
    if (backing.max[channel] - backing.min[channel] >= 2 * settings.background_difference) return true;
    page_in_range = page_in_range && Span{range.lower[channel], range.upper[channel]}.Contains(page_color[channel]);
  }
  // One channel outside the range is enough to tell the page from the backing.
  return page_in_range;
}

Result<Image> BuildScannerBackgroundMask(const ScannerBkgDetectSettings& settings, ImageView image,
                                         const ScannerBkgInfo& backing) {
  // An empty image means that there is no mask, which is not an error.
  if (image.is_bitonal() || !IsDark(backing.median[kBlue], settings)) return Image();
  // A backing measured in colour needs its limits turned to grey before they are compared with a
  // grey image.
  const bool turned_gray = image.is_gray() && backing.Scanner_Bkg_Bitdepth == BitsOf(PixelFormat::kBgr);
  return BuildBorderBackgroundMask(
      image, RangeOf(settings, backing, turned_gray),
      {.growth = settings.contour ? UnitsToPixels(settings.fill_distance, image.x_dpi()) : 0,
       .test_for_streaks = settings.protect_pictures,
       .streak_percentage = settings.picture_reject_percent});
}

Result<std::array<Image, 2>> BuildScannerBackgroundMask(const MaskSource& front, const MaskSource& back) {
  std::array<Image, 2> masks;
  // The front alone decides this, and both masks then stay empty.
  if (front.image.is_bitonal()) return masks;
  YELM_ASSIGN(masks[0], BuildScannerBackgroundMask(front.settings, front.image, front.backing));
  YELM_ASSIGN(masks[1], BuildScannerBackgroundMask(back.settings, back.image, back.backing));
  return masks;
}

}  // namespace yelm
