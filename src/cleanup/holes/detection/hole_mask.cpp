/*
 * Builds the mask in which holes are looked for, by marking pixels nearly as dark as the backing
 * in a ring along the page's edges. The paper's level comes from inside the page and the backing's
 * from strips beside it. Part of their contrast, held within limits, is added to the backing's
 * level to give a limit for each channel. The marked ring is then smoothed and dilated.
 */
#include "cleanup/holes/detection/hole_mask.h"

#include "cleanup/page_lengths.h"
#include "imaging/bitonal/edge_smoothing.h"
#include "imaging/bitonal/morphology.h"
#include "imaging/channel_dispatch.h"
#include "imaging/color/tetragon_levels.h"

namespace yelm {
namespace {

// The backing is sampled beside the page, clear of the shadow of its edge. Pixels.
constexpr int kSampleRowStep = 16;
constexpr int kNearestSample = 16;
constexpr int kFarthestSample = 32;

using Levels = std::array<int, 3>;

// Without the column `end`.
Span ColumnsBetween(ImageView image, int64_t start, int64_t end) {
  return Span{SaturateToInt(start), SaturateToInt(end - 1)}.ClippedTo(image.bounds().columns());
}

// Averages two strips on every 16th row that the page crosses. With the page from column 100 to
// 500, these are columns 68 to 83 and 516 to 531, as far as they lie in the image.
Bgr MeasureBacking(ImageView image, const Tetragon& page, Bgr fallback) {
  std::array<int64_t, 3> sums{};
  int samples = 0;
  int rows = 0;
  for (int y = 0; y < image.height(); y += kSampleRowStep) {
    const Span span = GetTetragonRowSpan(page, y);
    if (span.empty()) continue;
    ++rows;
    const int64_t left = span.first;
    const int64_t right = span.last;
    for (const Span columns : {ColumnsBetween(image, left - kFarthestSample, left - kNearestSample),
                               ColumnsBetween(image, right + kNearestSample, right + kFarthestSample)}) {
      for (int x = columns.first; x <= columns.last; ++x, ++samples) {
        for (int channel = 0; channel < ColorChannelsOf(image); ++channel) sums[channel] += image.pixel(x, y)[channel];
      }
    }
  }
  // One sample per row or fewer is too little to go by. The test also covers a page that crosses
  // no sampled row, where the mean would divide by zero.
  if (samples <= rows) return fallback;
  Bgr mean{};
  std::ranges::transform(sums, mean.begin(), [&](int64_t sum) { return static_cast<uint8_t>(sum / samples); });
  return mean;
}

// Half the way from the backing to the paper, within limits.
uint8_t ChooseThreshold(const HoleDetectSettings& settings, int channels, Bgr paper, Bgr backing, Bgr backing_max) {
  int contrast = 0;
  int highest = settings.Scanner_Bkg_Thr2;
  for (int channel = 0; channel < channels; ++channel) {
    contrast = std::max(contrast, paper[channel] - backing[channel]);
    highest = std::min<int>(highest, backing_max[channel]);
  }
  // With the default limits of 20 and 40, a contrast of 200 gives 100, cut to 40, or to 25 if the
  // backing's maximum is 25 in some channel. A contrast of 20 gives 10, raised to 20. The lower
  // limit is applied last and so wins over the others.
  return static_cast<uint8_t>(std::max<int>(settings.Scanner_Bkg_Thr1, std::min(contrast / 2, highest)));
}

// A pixel must lie below the limit in each of its channels. The limits are ints, so a backing
// level plus threshold may pass 255 without wrapping.
void MarkDarkPixels(ImageView image, int y, Span columns, Levels limits, uint8_t* mask_row) {
  const uint8_t* row = image.row(y);
  WithChannels(image, [&](auto channels) {
    for (int x = columns.first; x <= columns.last; ++x) {
      const uint8_t* pixel = row + x * channels;
      if (pixel[kBlue] >= limits[kBlue]) continue;
      if (channels == 1 || (pixel[kGreen] < limits[kGreen] && pixel[kRed] < limits[kRed])) SetBlack(mask_row, x);
    }
  });
}

Image MarkDarkRing(ImageView image, const Tetragon& outer, const Tetragon& inner, Levels limits) {
  Image mask(image.size(), PixelFormat::kBitonal, image.resolution(), kWhite);
  for (int y = 0; y < image.height(); ++y) {
    const Span outside = GetTetragonRowSpan(outer, y);
    if (outside.empty()) continue;
    Span inside = GetTetragonRowSpan(inner, y);
    // On a row that the inner outline misses, the first call then covers the whole width and the
    // second nothing. Otherwise, with 10 to 200 outside and 40 to 170 inside, columns 10 to 39 and
    // 170 to 199 are searched.
    if (inside.empty()) inside = {outside.last, outside.last};
    MarkDarkPixels(image, y, ColumnsBetween(image, outside.first, inside.first), limits, mask.row(y));
    MarkDarkPixels(image, y, ColumnsBetween(image, inside.last, outside.last), limits, mask.row(y));
  }
  return mask;
}

}  // namespace

HoleMask BuildHoleMask(const HoleDetectSettings& settings, ImageView image, const Tetragon& page,
                       const ScannerBkgInfo& backing) {
  // Disabled kinds count here as well, so the depth of the ring does not depend on the switches.
  const auto [nearest, farthest] = std::ranges::minmax(settings.bands(), {}, &HoleBandSettings::step_in);
  const HoleBandSettings widest = std::ranges::max(settings.bands(), {}, &HoleBandSettings::width);
  const Bgr paper = BuildHistogramInShrunkTetragon(image, page, nearest.step_in);
  const Bgr dark = MeasureBacking(image, page, backing.median);
  const uint8_t threshold = ChooseThreshold(settings, ColorChannelsOf(image), paper, dark, backing.max);

  const int dpi = image.x_dpi();
  // At 300 dpi the defaults give 16 + 120 + 310 + 15 = 461 pixels. The margin is already in pixels
  // and is not converted.
  const int depth = settings.Margin + PixelsAt(dpi, settings.Max_Hole_Diameter) + PixelsAt(dpi, widest.width) +
                    PixelsAt(dpi, farthest.step_in);
  Image mask = MarkDarkRing(image, MovedInwards(page, -MarginStep(page, nearest.step_in, dpi)),
                            MovedInwards(page, WholePixels(depth * TiltFactor(page))),
                            {dark[kBlue] + threshold, dark[kGreen] + threshold, dark[kRed] + threshold});
  SmoothBitonalImageA(mask);
  DilateBitonal3x3(mask);
  return {std::move(mask), threshold};
}

}  // namespace yelm
