/*
 * Adapts the settings to what the image shows around the page before its edges are scanned for.
 * The variation within bands along the four borders decides whether hits need a second check and
 * how much colour difference to tolerate. The backing's colour comes from the image's corners when
 * a local search is set, and otherwise from the given model. The changes go into a copy of the
 * settings that is returned with the backgrounds and the choice between a white and a dark
 * backing.
 */
#include "pagedetect/outline/surroundings.h"

#include <cstdlib>

#include "imaging/channel_dispatch.h"
#include "imaging/color/level_counts.h"
#include "pagedetect/background/level_statistics.h"
#include "pagedetect/side_frame.h"

namespace yelm {
namespace {

constexpr int kVariationDistance = 16;  // pixels
// The thresholds are set for the first; more than the second counts as the second.
constexpr int kNominalVariation = 5;
constexpr int kLargestVariation = 21;
constexpr int kDarkLevel = 64;

// With 1000 differences, `typical` is the level that the 505th reaches, close to the median. The
// spread runs from the level at 760 to the one found after 980, so 3 and 11 give 8. The lower end
// counts as at least 1, which makes the spread 0 when the upper end is 1.
BandVariation VariationOf(const LevelCounts& differences) {
  const int64_t total = TotalOf(differences);
  const int upper_quarter = std::max(FirstLevelReaching(differences, total * 76 / 100), 1);
  const int top = LowLevelAfter(differences, total * 98 / 100).value_or(kWhite);
  return {FirstLevelReaching(differences, total * 101 / 200), std::max(top - upper_quarter, 0)};
}

// The two maxima are taken separately, so the result may combine one side's typical value with
// another side's spread.
BandVariation Larger(BandVariation a, BandVariation b) {
  return {std::max(a.typical, b.typical), std::max(a.spread, b.spread)};
}

// A calm backing needs no second look at a hit, and a grainy one needs more tolerance.
void AdaptToVariation(ImageView image, PageDetectSettings& settings) {
  EdgeScanSettings& scan = settings.scan;
  const Prorating& prorating = settings.window.prorate_variability;
  const bool choose_check = scan.double_bkg_check && scan.choose_bkg_check;
  // The borders are measured only if one of the two adjustments will use the result.
  if (!choose_check && !prorating.enabled) return;
  BandVariation variation;
  for (const Side side : kSides) {
    variation = Larger(variation, MeasureBorderBandVariation(image, side, settings.camera.Phone_Camera_Margin));
  }
  // This must precede the excess below, which depends on whether the second check is still on.
  if (choose_check && variation.spread < scan.double_bkg_check_variability_thr) scan.double_bkg_check = false;
  if (!prorating.enabled) return;

  // While the second check stays on, the excess is 0 and the thresholds are merely limited.
  // Otherwise a typical variation of 9 gives 4, which adds 8 to black and 4 to white. One of 2
  // gives -3, which leaves black alone and lowers white by 3. Anything above 21 counts as an
  // excess of 16.
  const int excess = scan.double_bkg_check ? 0 : std::min(variation.typical, kLargestVariation) - kNominalVariation;
  // The maximum is applied last, so it wins if the two limits contradict each other.
  const auto limited = [&](int threshold) { return std::min(std::max(threshold, prorating.min), prorating.max); };
  PerBacking<int>& thresholds = settings.window.color_stats_error_sum_thr;
  thresholds = {limited(thresholds.black + 2 * std::max(excess, 0)), limited(thresholds.white + excess)};
}

// A frame cut from the sensor's full picture uses only a part of it.
void FitSensorToImage(Size image, CameraSettings& camera) {
  // One dimension shrinks and the other stays. For a 1920 by 1080 image the ratio is 0.5625, so a
  // sensor 4 wide and 3 high becomes 4 by 2.25. A sensor flatter than the image loses width
  // instead.
  const double ratio = static_cast<double>(std::min(image.width, image.height)) / std::max(image.width, image.height);
  if (camera.Sensor_Height / camera.Sensor_Width > ratio) {
    camera.Sensor_Height = camera.Sensor_Width * ratio;
  } else {
    camera.Sensor_Width = camera.Sensor_Height / ratio;
  }
}

bool IsDarkOrColored(Bgr color, int gray_tolerance) {
  // Blue and green may differ by less than one tolerance, and red from either by less than two.
  // With a tolerance of 20, levels of 100, 115 and 135 still pass as grey. A colour whose
  // brightest channel is below 64 is dark, however neutral it is.
  const auto [blue, green, red] = color;
  return std::abs(blue - green) >= gray_tolerance || std::abs(blue - red) >= 2 * gray_tolerance ||
         std::abs(green - red) >= 2 * gray_tolerance || std::max({blue, green, red}) < kDarkLevel;
}

// Measures the backing near the image's corners, and answers its level as far as that tells light from dark.
int MeasureCorners(ImageView image, const PageDetectSettings& settings, PerSide<BackgroundColourStats>& backgrounds) {
  const int margin = settings.camera.Phone_Camera_Margin;
  const Rect inner = image.bounds().Grown(-margin, -margin);
  backgrounds = {MeasureBackgroundNearPoint(image, {inner.left, inner.top}, Side::kLeft),
                 MeasureBackgroundNearPoint(image, {inner.right, inner.top}, Side::kRight),
                 MeasureBackgroundNearPoint(image, {inner.left, inner.top}, Side::kTop),
                 MeasureBackgroundNearPoint(image, {inner.left, inner.bottom}, Side::kBottom)};
  // The fourth corner has no entry in `backgrounds` and is measured just for the level. The top
  // entry is left out of the loop because it was measured at the same corner as the left one.
  const BackgroundColourStats last = MeasureBackgroundNearPoint(image, {inner.right, inner.bottom}, Side::kBottom);
  int level = kBlack;
  for (const Bgr corner :
       {backgrounds.left.medians(), backgrounds.right.medians(), backgrounds.bottom.medians(), last.medians()}) {
    // A grey image answers its brightest corner median. A colour image answers white as soon as
    // one corner is neither dark nor coloured, and black otherwise.
    if (image.is_gray()) {
      level = std::max<int>(level, corner[kBlue]);
    } else if (!IsDarkOrColored(corner, settings.background.max_bkg_gray_diff)) {
      level = kWhite;
    }
  }
  return level;
}

}  // namespace

// Compares each pixel of a band along the border with the one 16 pixels further along it, and
// counts the absolute differences for each channel. Levels of 100 and 97 add one to the count for
// 3.
BandVariation MeasureBorderBandVariation(ImageView image, Side side, int band_width) {
  const int lines = LengthAcross(side, image.size());
  // For the bottom of a 1000 line image and a band of 50, the lines are 950 to 999. A band wider
  // than the image covers the whole of it.
  const int first_line = IsNearSide(side) ? 0 : std::max(lines - band_width, 0);
  const PixelPoint first = PixelAtSide(side, 0, first_line);
  // Stopping 16 pixels short along the side keeps the second pixel of each pair inside the image.
  // On a shorter side the end falls at or before the start, and the loops read nothing.
  const PixelPoint end =
      PixelAtSide(side, LengthAlong(side, image.size()) - kVariationDistance, first_line + std::min(lines, band_width));
  const PixelPoint apart = PixelAtSide(side, kVariationDistance, 0);

  ChannelCounts differences{};
  WithChannels(image, [&](auto channels) {
    for (int y = first.y; y < end.y && first.x < end.x; ++y) {
      const uint8_t* here = image.pixel(first.x, y);
      const uint8_t* there = image.pixel(first.x + apart.x, y + apart.y);
      for (int x = first.x; x < end.x; ++x, here += channels, there += channels) {
        // A fourth channel is stepped over but not counted.
        for (int i = 0; i < std::min<int>(channels, 3); ++i) ++differences[i][std::abs(there[i] - here[i])];
      }
    }
  });
  BandVariation variation;
  for (int i = 0; i < ColorChannelsOf(image); ++i) variation = Larger(variation, VariationOf(differences[i]));
  return variation;
}

PerSide<int> SearchMargins(const PageDetectSettings& settings) {
  PerSide<int> margins = settings.offsets;
  if (!settings.scan.Local_Bkg_Search) return margins;
  // An offset of 10 and a camera margin of 40 give 40. `IsTooSmallToSearch` uses the same margins,
  // so its verdict agrees with the area scanned later.
  for (const Side side : kSides) margins[side] = std::max(margins[side], settings.camera.Phone_Camera_Margin);
  return margins;
}

Surroundings ExamineSurroundings(ImageView image, const PageDetectSettings& settings,
                                 const BackgroundColourStats& model) {
  // Every side starts with the model's background, and `MeasureCorners` replaces all four in a
  // local search.
  Surroundings found{settings, {model, model, model, model}};
  if (settings.camera.estimate_pitch_roll_focal_dist) FitSensorToImage(image.size(), found.settings.camera);
  AdaptToVariation(image, found.settings);
  found.settings.offsets = SearchMargins(settings);

  constexpr int kUndecided = BackgroundThresholds::kUndecided;
  const int level =
      settings.scan.Local_Bkg_Search ? MeasureCorners(image, settings, found.backgrounds) : model.medians()[kGreen];
  const int threshold = settings.work_thresholds().white;
  // A white threshold above or below the undecided level settles the matter by itself. The
  // measured level decides only when the threshold is exactly undecided.
  found.white = threshold > kUndecided || (threshold == kUndecided && level >= kUndecided);
  return found;
}

}  // namespace yelm
