/*
 * Scales images to a box, to given sides or to square pixels. The first two check the image, send
 * bitonal ones through grey and threshold them afterwards, and cut away surplus pixels at the
 * right and bottom. Fitting to a box then pads what is missing with the requested background or
 * with the median colour near the border. Equalising resolutions takes another path and enlarges
 * only the axis with the lower resolution.
 */
#include "imaging/scaling/fitting.h"

#include "imaging/color/conversions.h"
#include "imaging/color/level_counts.h"
#include "imaging/drawing/fills.h"
#include "imaging/drawing/pasting.h"
#include "imaging/scaling/area_resampling.h"
#include "imaging/scaling/bitonal_scaling.h"
#include "imaging/scaling/scaling.h"
#include "imaging/turning/quarter_turns.h"

namespace yelm {
namespace {

constexpr int kMidGray = 128;
// The ring whose colour pads an image lies between these distances from the border, clear of the scan's edge. Pixels.
constexpr int kRingOuterDistance = 8;
constexpr int kRingInnerDistance = 32;

Status CheckScalable(ImageView image) {
  // A resolution of 0 passes; only negative ones are refused.
  if (image.x_dpi() < 0 || image.y_dpi() < 0) return kBadResolution;
  return image.empty() ? kBadSize : kOk;
}

// A bitonal image is scaled as a grey one.
template <typename Scale>
Result<Image> ScaleThroughGray(ImageView image, Scale scale) {
  if (!image.is_bitonal()) return scale(image);
  YELM_ASSIGN(const Image gray, scale(ExpandBitonalImage(image)));
  return ThresholdImage(gray, kMidGray);
}

// Counts the levels in four strips around `hole` and takes the median for each channel. A shorter
// side of 400 puts the ring between 8 and 32 pixels from the border, one of 20 between 2 and 5.
Bgr BorderMedian(ImageView image) {
  const int side = std::min(image.width(), image.height());
  const int outer = std::min(side / 8, kRingOuterDistance);
  int inner = std::min(side / 4, kRingInnerDistance);
  // On very small images both distances can come out equal; this widens the ring to one pixel
  // where there is room.
  if (inner <= outer) inner = std::min(outer + 1, side - 1);
  const Rect ring = image.bounds().Grown(-outer, -outer);
  const Rect hole = image.bounds().Grown(-inner, -inner);
  ChannelCounts counts{};
  CountChannelLevels(image, {ring.left, ring.top, ring.right, hole.top - 1}, counts);
  CountChannelLevels(image, {ring.left, hole.bottom + 1, ring.right, ring.bottom}, counts);
  CountChannelLevels(image, {ring.left, ring.top, hole.left - 1, ring.bottom}, counts);
  CountChannelLevels(image, {hole.right + 1, ring.top, ring.right, ring.bottom}, counts);
  Bgr median{};
  // A grey image has its counts in the first channel, which then serves all three.
  for (int c = 0; c < 3; ++c) median[c] = MedianLevel(counts[image.is_color() ? c : 0]);
  return median;
}

int OffsetFor(Placement placement, int free_space) {
  // An odd space leaves the larger margin at the far end: of 5 pixels, 2 go before the image.
  return placement == Placement::kEnd ? free_space : placement == Placement::kCentre ? free_space / 2 : 0;
}

// Keeps the top left corner. A size beyond the image leaves that side as it is.
void CutTo(Image& image, Size size) { image.CropInPlace(image.bounds().ClippedTo(BoundsOf(size))); }

float FactorFor(ImageView image, const FitRequest& request) {
  // A given factor goes before the target. Otherwise the tighter side decides: 1000 x 500 into 400
  // x 400 gives 0.4, not 0.8.
  if (request.factor > 0) return request.factor;
  return static_cast<float>(std::min(static_cast<double>(request.target.width) / image.width(),
                                     static_cast<double>(request.target.height) / image.height()));
}

Result<Image> FitSamples(ImageView image, const FitRequest& request) {
  const float factor = FactorFor(image, request);
  YELM_ASSIGN(Image scaled, ScaleImageByFactors(image, factor, factor));
  if (image.x_dpi() == image.y_dpi()) {
    // Each resolution is scaled on its own, so equal ones are made equal again with the lower
    // value.
    const int dpi = std::min(scaled.x_dpi(), scaled.y_dpi());
    scaled.set_resolution({dpi, dpi});
  }
  const Size target = request.target;
  if (target.width < 1 && target.height < 1) return scaled;
  // One surplus pixel is accepted and cut off below. For a target width of 100, a scaled width of
  // 101 passes and 102 is kBadSize.
  if (std::max(scaled.width() - 1, 1) > target.width || std::max(scaled.height() - 1, 1) > target.height)
    return kBadSize;
  CutTo(scaled, target);
  if (scaled.size() == target) return scaled;

  Image canvas(target, scaled.format(), scaled.resolution());
  // The median is taken from the image before scaling.
  FillRect(canvas, canvas.bounds(), request.background ? *request.background : BorderMedian(image));
  YELM_TRY(PasteImage(scaled, canvas, OffsetFor(request.horizontal, target.width - scaled.width()),
                      OffsetFor(request.vertical, target.height - scaled.height())));
  return canvas;
}

}  // namespace

Result<Image> ScaleImageToFit(ImageView image, const FitRequest& request) {
  YELM_TRY(CheckScalable(image));
  // Without a factor both target sides are needed. The empty image counts as a success, so callers
  // have to look for it.
  if (!(request.factor > 0) && (request.target.width < 1 || request.target.height < 1)) return Image();
  FitRequest for_samples = request;
  if (image.is_bitonal() && request.background) {
    // The red channel alone decides between white and black, so that the padding has no grey to be
    // thresholded.
    for_samples.background->fill((*request.background)[kRed] > kMidGray ? kWhite : kBlack);
  }
  return ScaleThroughGray(image, [&](ImageView samples) { return FitSamples(samples, for_samples); });
}

Result<Image> ScaleImageToSize(ImageView image, double x_factor, double y_factor, Size target) {
  YELM_TRY(CheckScalable(image));
  // Each axis needs either a factor or a target length. Both or neither gives an empty image.
  if ((x_factor > 0) == (target.width > 0) || (y_factor > 0) == (target.height > 0)) return Image();
  // Aims a pixel beyond a target and cuts back, so that no rounding can leave the image short.
  if (target.width > 0) x_factor = (target.width + 1.0) / image.width();
  if (target.height > 0) y_factor = (target.height + 1.0) / image.height();
  return ScaleThroughGray(image, [&](ImageView samples) -> Result<Image> {
    YELM_ASSIGN(Image scaled, ScaleImageByFactors(samples, x_factor, y_factor));
    // An axis given by a factor keeps the length it was scaled to. A target of 100 was aimed at
    // 101 and loses the surplus here.
    CutTo(scaled,
          {target.width > 0 ? target.width : scaled.width(), target.height > 0 ? target.height : scaled.height()});
    return scaled;
  });
}

Result<Image> EqualizeImageResolution(ImageView image) {
  // An empty image means that there was nothing to do.
  if (image.x_dpi() == image.y_dpi()) return Image();
  // The lower resolution is raised to the higher one: at 200 by 100 dpi, every 100 rows become
  // 200.
  const ScaleRatio ratio{std::min(image.x_dpi(), image.y_dpi()), std::max(image.x_dpi(), image.y_dpi())};
  if (ratio.from < 1) return kBadResolution;
  const bool widen = image.x_dpi() < image.y_dpi();
  if (!image.is_bitonal()) {
    return ResampleAxis(image, widen ? Axis::kHorizontal : Axis::kVertical, ratio, MeanRounding::kDown);
  }
  if (!widen) return StretchBitonalRows(image);
  // StretchBitonalRows can only add rows, so the image is turned on its side to widen it, and
  // turned back afterwards.
  YELM_ASSIGN(const Image stretched, StretchBitonalRows(RotateImage270(image)));
  return RotateImage90(stretched);
}

}  // namespace yelm
