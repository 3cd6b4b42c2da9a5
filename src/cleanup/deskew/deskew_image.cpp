/*
 * Cuts the page out of its image, straightens it by the means that detection chose, and brings it
 * to the target resolution. DeskewImage scales first if the resolutions differ, then DeskewAtScale
 * brings the detected geometry to the same scale, has Straighten make the output, and may paint
 * over what lies outside the page outline. Straighten picks between rotation with resampling, two
 * shears and a plain crop. Bitonal pages are worked on as grey wherever pixels are interpolated
 * and are thresholded afterwards. The gamma table is applied along the way, so fill painted later
 * has to go through it separately.
 */
#include "cleanup/deskew/deskew_image.h"

#include <cmath>

#include "cleanup/deskew/shear_deskew.h"
#include "cleanup/geometry/window_copy.h"
#include "cleanup/scaled_size.h"
#include "imaging/color/conversions.h"
#include "imaging/color/level_counts.h"
#include "imaging/color/planes.h"
#include "imaging/drawing/fills.h"
#include "imaging/drawing/ink.h"
#include "imaging/geometry/tetragon.h"
#include "imaging/scaling/reduction.h"
#include "imaging/scaling/scaling.h"
#include "imaging/turning/point_turns.h"
#include "pagegeom/outline/rotated_rect.h"
#include "pagegeom/rotation/fixed_point_rotation.h"

namespace yelm {
namespace {

// What is to be cut out of an image, in that image's pixels.
struct Cut {
  // Scaled together with use_page, so that both match the image being cut.
  RotatedRect rect;
  Tetragon use_page{};
  Bgr fill{};  // before the gamma table

  Size size() const { return {rect.RotWidth, rect.RotHeight}; }
};

// The band's own background is used only if bands are preserved and the outside is not going to be
// painted. Otherwise the median of the scanner's backing serves.
Bgr ChooseFill(const DeskewSettings& settings, const PageDetectResults& detected) {
  if (!settings.fill_with_scanner_background) return settings.fill_color;
  return detected.Preserve_Bands && !settings.background_fill ? detected.Band_Bkg : detected.scanner_bkg.median;
}

Image FilledCanvas(ImageView page, Size size, Bgr fill) {
  Image canvas(size, page.format(), page.resolution());
  PaintBox(canvas, canvas.bounds(), Ink::ByFirstByte(fill, fill[kGreen] != 0));
  return canvas;
}

// Takes a window of the cut's size at the origin, with fill where the window leaves the page. The
// table is applied last, so it changes the fill along with the page, which is why the cut holds
// the fill as it was before.
Image CopyFrom(PixelPoint origin, const DeskewSettings& settings, ImageView page, const Cut& cut) {
  // A window that is exactly the page needs no canvas.
  const bool covered = origin == PixelPoint{} && cut.size() == page.size();
  Image output = covered ? CopyImageRecord(page) : FilledCanvas(page, cut.size(), cut.fill);
  if (!covered) CopyWindow(page, origin, output);
  if (settings.gamma) MapLevels(output, output.bounds(), *settings.gamma);
  return output;
}

// Finds where the left ends of the first and last output rows fall in the page and copies an
// upright window from there. The angle thus influences the position of the window, but no pixel is
// turned.
Image CropWithoutRotation(const DeskewSettings& settings, ImageView page, const Cut& cut) {
  const PageAxes axes(cut.rect.Angle);
  const auto in_page = [&](int row) {
    const Point point = axes.ToImage({-cut.rect.ShiftX, row - cut.rect.ShiftY});
    // Rounds to the nearest pixel left of and above the page too: -1.7 becomes -2, whereas adding
    // a half and truncating would give -1.
    return PixelPoint{TruncToInt(std::floor(point.x + 0.5)), TruncToInt(std::floor(point.y + 0.5))};
  };
  const PixelPoint top = in_page(0);
  const PixelPoint bottom = in_page(cut.rect.RotHeight - 1);
  // Rows below the one where the last output row falls are withheld from the copy and so become
  // fill. The lower limit of -1 leaves no rows when that row lies above the page.
  const ImageView reached = page.Rows({0, std::clamp(bottom.y, -1, page.height() - 1)});
  return CopyFrom({std::min(top.x, bottom.x), top.y}, settings, reached, cut);
}

// The target starts with undefined pixels, so the rotation has to write them all, using its fill
// for what lies off the page.
Image Rotated(ImageView source, Size size, const FixedPointRotation& rotation) {
  Image target = Image::Uninitialised(size, source.format(), source.resolution());
  RotateImageFixedPoint(source, target, rotation);
  return target;
}

// The eye forgives coarse blue and red as long as green is sharp.
Result<Image> RotateWithHalfChroma(ImageView page, Size size, const FixedPointRotation& rotation) {
  ColorPlanes planes = SplitColorPlanes(page);
  for (const int channel : {kBlue, kGreen, kRed}) {
    FixedPointRotation own = rotation;
    // A plane has a single channel, so the fill is reduced to this channel's value in all its
    // places.
    own.fill.fill(rotation.fill[channel]);
    Size own_size = size;
    if (channel != kGreen) {
      YELM_ASSIGN(planes[channel], HalveImage(planes[channel], PartialBlocks::kKeep));
      // Coordinates in the halved plane are half as large, and so is the anchor. The sizes are
      // rounded up, so a width of 1001 becomes 501 and the last odd column keeps its blue and red.
      own.source_anchor = rotation.source_anchor / 2;
      own_size = {DivideRoundingUp(size.width, 2), DivideRoundingUp(size.height, 2)};
    }
    planes[channel] = Rotated(planes[channel], own_size, own);
  }
  Image output = MergeColorPlanesHalfChroma(planes[kBlue], planes[kGreen], planes[kRed], page.format());
  // The planes have been turned at different sizes, so the resolution is taken from the page.
  output.set_resolution(page.resolution());
  return output;
}

// Places the upper left corner of the usable page at the anchor of the rotation. An upright page
// whose corner lies on a whole pixel is copied instead. Both ways apply the gamma table once: here
// the rotation gets it, there CopyFrom does it.
Result<Image> RotatePageByPlanes(const DeskewSettings& settings, ImageView page, const Cut& cut) {
  const Point anchor = cut.use_page.top_left;
  const PixelPoint whole{TruncToInt(anchor.x), TruncToInt(anchor.y)};
  // Resampling would give the same pixels, except that it would paint over the outermost ones.
  if (cut.rect.Angle == 0 && anchor == ToPoint(whole)) return CopyFrom(whole, settings, page, cut);

  const FixedPointRotation rotation{.degrees = -cut.rect.Angle,
                                    .source_anchor = anchor,
                                    .fill = cut.fill,
                                    .table = settings.gamma ? &*settings.gamma : nullptr,
                                    .interpolation = InterpolationOfMethod(settings.method)};
  if (settings.fast_rotation && page.is_color()) return RotateWithHalfChroma(page, cut.size(), rotation);
  return Rotated(page, cut.size(), rotation);
}

// Interpolation needs intermediate levels, which a bitonal image cannot hold. Thresholding the
// turned grey image restores the format.
Result<Image> RotateBitonalThroughGray(const DeskewSettings& settings, ImageView page, const Cut& cut) {
  YELM_ASSIGN(const Image gray, RotatePageByPlanes(settings, ExpandBitonalImage(page), cut));
  return ThresholdImage(gray, kBitonalThreshold);
}

// The fill as it must look in an output that has already been through the gamma table. Without
// this, paint added afterwards would differ from the fill that was put in before.
Bgr DeliveredFill(const DeskewSettings& settings, ImageView page, const Cut& cut) {
  return page.is_bitonal() ? cut.fill : ThroughGamma(settings.gamma, cut.fill);
}

Result<Image> Straighten(const DeskewSettings& settings, ImageView page, const Cut& cut) {
  // Checked before a canvas of this size is made in one of the branches.
  if (cut.rect.RotWidth < 1 || cut.rect.RotHeight < 1) return kBadSize;
  if (cut.rect.DeskewType == kDeskewByRotation) {
    return page.is_bitonal() ? RotateBitonalThroughGray(settings, page, cut) : RotatePageByPlanes(settings, page, cut);
  }
  if (cut.rect.DeskewType != kDeskewByShears) return CropWithoutRotation(settings, page, cut);
  const Bgr blank = page.is_bitonal() ? Bgr{kWhite, kWhite, kWhite} : DeliveredFill(settings, page, cut);
  Image output = FilledCanvas(page, cut.size(), blank);
  YELM_TRY(DeskewByShears(page, cut.rect, cut.use_page, output));
  return output;
}

// A page that was cropped along its own edges has nothing around it.
bool FillsOutside(const DeskewSettings& settings, const PageDetectResults& detected) {
  const RotatedRect& rect = detected.deskew;
  const bool cropped_to_edges = rect.Angle == rect.PageAngle && settings.auto_crop && !detected.Preserve_Bands;
  return settings.background_fill && !cropped_to_edges && rect.DeskewType != 0;
}

// `page` is `factor` times the size of the image in which the outline was detected.
Result<Image> DeskewAtScale(const DeskewSettings& settings, ImageView page, const PageDetectResults& detected,
                            double factor) {
  // These are copies, so the detected results stay in the pixels of the original image and can be
  // scaled afresh for the outline below.
  Cut cut{detected.deskew, detected.use_page, ChooseFill(settings, detected)};
  ScaleRotatedRect(factor, cut.rect);
  ScaleTetragon(cut.use_page, factor, factor);
  YELM_ASSIGN(Image output, Straighten(settings, page, cut));
  if (FillsOutside(settings, detected)) {
    Tetragon outline = detected.page;
    ScaleTetragon(outline, factor, factor);
    const RotatedRect& rect = cut.rect;
    // Built from the scaled rectangle, so the scaled outline lands in the pixels of the output. It
    // also has to name the method used, since shears and rotation move corners differently.
    const DeskewTransform transform{
        rect.Angle, {rect.ShiftX, rect.ShiftY}, rect.RotWidth, rect.DeskewType == kDeskewByShears};
    FillOutsideTetragon(output, RotateTetragonCorners(transform, outline), DeliveredFill(settings, page, cut));
  }
  return output;
}

// Scaling gives a bitonal page intermediate levels, so it comes back as grey. DeskewImage restores
// its format at the very end.
Result<Image> ScaledAsSamples(ImageView page, double factor) {
  if (page.is_bitonal()) return ScaleImageByFactors(ExpandBitonalImage(page), factor, factor);
  return factor == 2 ? EnlargeImageTwice(page) : ScaleImageByFactors(page, factor, factor);
}

}  // namespace

Result<Image> DeskewImage(const DeskewSettings& settings, ImageView page, const PageDetectResults& detected) {
  // Compared before the resolution is checked, so a page of unknown resolution still passes when
  // no scaling is wanted.
  if (settings.target_dpi == page.x_dpi()) return DeskewAtScale(settings, page, detected, 1);
  if (page.x_dpi() < 1) return kBadResolution;
  // The horizontal resolution decides the factor for both directions. From 200 to 300 dpi it is
  // 1.5, and the detected outline grows by the same amount.
  const double factor = static_cast<double>(settings.target_dpi) / page.x_dpi();
  YELM_TRY(CheckScaledSize(page.size(), factor, factor));
  YELM_ASSIGN(Image scaled, ScaledAsSamples(page, factor));
  scaled.set_resolution({settings.target_dpi, settings.target_dpi});
  YELM_ASSIGN(Image output, DeskewAtScale(settings, scaled, detected, factor));
  // The scaled page is grey by now, so Straighten did not threshold it, and this is the one place
  // where it becomes bitonal again.
  return page.is_bitonal() ? ThresholdImage(output, kBitonalThreshold) : std::move(output);
}

}  // namespace yelm
