/*
 * Takes the photograph of a found page through a fixed series of steps: grey, coarse reduction,
 * resolution, quality checks, reduction to a wanted resolution, even light and rectification.
 * PagePreparation holds references to the caller's image, results and detected page and changes
 * them in place. Whenever the pixels are scaled or warped, the coordinates that describe them have
 * to move by the same amount, which ScaleBy does for scaling and Rectify for the warp. The two
 * free functions on PageBoundary serve these steps.
 */
#include "pagedetect/page_image/rectify_and_scale.h"

#include "imaging/color/conversions.h"
#include "imaging/scaling/scaling.h"
#include "pagedetect/background/band_statistics.h"
#include "pagedetect/camera/marks_rectification.h"
#include "pagedetect/page_image/document_dpi.h"
#include "pagedetect/page_image/illumination.h"
#include "pagedetect/page_image/quality_checks.h"
#include "pagedetect/side_frame.h"
#include "pagegeom/maps/move_points.h"
#include "pagegeom/outline/rotated_rect.h"
#include "pagegeom/rectify/warps.h"

namespace yelm {
namespace {

constexpr double kScaleDownUnit = 60;  // of `scale_down_factor`
constexpr int kLargestReduction = 10;
constexpr int kIlluminationBlock = 128;  // pixels

// The document's longer side in inches, or 0 when only a guess is possible.
double LargerDimension(const DocumentSizeSettings& document) {
  // Explicit dimensions win over the size class, even when only the smaller one is given and the
  // answer is therefore 0.
  if (document.document_larger_dim > 0 || document.document_smaller_dim > 0) return document.document_larger_dim;
  const double by_class[] = {0, document.small_document_larger_dim, document.medium_document_larger_dim,
                             document.large_document_larger_dim};
  return by_class[std::clamp(document.document_size, 0, 3)];
}

// Sets the scale and offset that bring the bounds into the image, and answers the area that the page then needs.
Size PlaceTarget(const PerSide<double>& bounds, Size image, bool crop, RectificationTarget& target) {
  Point first{bounds.left, bounds.top};
  Point last{bounds.right, bounds.bottom};
  const Point limit = ToPoint({image.width - 1, image.height - 1});
  const bool sticks_out = first.x < 0 || first.y < 0 || last.x > limit.x || last.y > limit.y;
  // A page that sticks out but would fit is only shifted, not scaled. In an image of 1000 x 800,
  // bounds 1200 wide and 600 high get the scale 998 / 1200, about 0.83, on both axes.
  if (const Point size = last - first; sticks_out && (size.x > limit.x || size.y >= limit.y)) {
    target.scale = std::min((limit.x - 1) / size.x, (limit.y - 1) / size.y);
    first = first * target.scale;
    last = last * target.scale;
  }
  if (crop) {
    // The offset applies after the scale, so it is taken from the scaled corner. Cropping puts
    // that corner at the origin.
    target.offset = Point{} - first;
    return {std::min(image.width, TruncToInt(last.x - first.x)), std::min(image.height, TruncToInt(last.y - first.y))};
  }
  // Moves only as far as needed: a low end at -83 gives 83, a high end 20 beyond the limit gives
  // -20, and bounds inside the image give 0.
  const auto shift = [](double low, double high, double end) { return low < 0 ? -low : std::min(end - high, 0.0); };
  target.offset = {shift(first.x, last.x, limit.x), shift(first.y, last.y, limit.y)};
  return image;
}

// Serves a single Run. An early return leaves the changes made so far in the caller's objects.
class PagePreparation {
 public:
  PagePreparation(const PageDetectSettings& settings, SheetFace& face, DetectedPage& detected)
      : settings_(settings),
        face_(face),
        image_(face.image),
        results_(face.results),
        detected_(detected),
        page_{face.results.sides, detected.outline.first},
        crop_(detected.outline.second),
        upright_size_(detected.rectification ? detected.rectification->target.size
                                             : Size{results_.deskew.RotWidth, results_.deskew.RotHeight}) {}

  Status Run(const CharacterShapeSettings* shape) {
    results_.document_dpi = {ValidDpi(image_.x_dpi()), ValidDpi(image_.y_dpi())};
    if (settings_.tone.convert_to_gray) YELM_TRY(ConvertPageToGray(settings_.tone, image_));
    if (settings_.scaling.scale_image_down) YELM_TRY(ScaleDown());
    if (shape != nullptr && !settings_.do_preview) YELM_TRY(DecideResolution(*shape));
    YELM_TRY(settings_.AdvanceProgress());
    // Judged before the reductions below and the change of light, which would alter the edges and
    // levels that are measured.
    YELM_TRY(PreviewQualityChecks(settings_.quality, image_, page_.corners, results_));
    if (settings_.do_preview) return kOk;

    const bool by_minimum = settings_.scaling.determine_scaling_factor && settings_.scaling.minimum_dpi > 0;
    YELM_TRY(by_minimum ? ReduceTowardsMinimumDpi() : ReduceToTargetDpi());
    // Has to come before Rectify, because it looks for the paper within page_.corners, which are
    // coordinates in the unwarped photograph.
    YELM_TRY(CorrectIllumination());
    if (results_.rect_dev_detected) YELM_TRY(Rectify());
    return std::min(image_.width(), image_.height()) < kMinPageExtent ? kBadSize : kOk;
  }

 private:
  // At least 1 whatever the image or the settings say, since resolutions are used as divisors.
  int ValidDpi(int dpi) const { return std::max({dpi, settings_.resolution.lowest_dpi, 1}); }

  // Steps that are switched off call this too, so that progress moves on without them. The first
  // failing status ends the run.
  Status AdvanceProgress(int steps) const {
    for (int i = 0; i < steps; ++i) YELM_TRY(settings_.AdvanceProgress());
    return kOk;
  }

  // Scales the image together with everything measured in its pixels. Any new member or result
  // that holds image coordinates has to be added here, or it will no longer match the picture.
  Status ScaleBy(double factor) {
    YELM_ASSIGN(image_, ScaleImageByFactors(image_, factor, factor));
    // Scaling down can bring a small resolution to 0, and ReduceToTargetDpi divides by it.
    image_.set_resolution({std::max(image_.x_dpi(), 1), std::max(image_.y_dpi(), 1)});
    results_.image_replaced = true;

    const auto scaled = [&](Point point) { return point * factor; };
    for (Tetragon* corners : {&page_.corners, &crop_, &detected_.page.first, &detected_.page.second, &results_.roi}) {
      MovePoints(*corners, scaled);
    }
    if (detected_.rectification) MovePoints(detected_.rectification->target.target_corners, scaled);
    for (BarcodeRecord& barcode : face_.barcodes) MovePoints(barcode, scaled);
    for (TextLineRecord& line : face_.text_lines.Lines) MovePoints(line, scaled);
    ScaleRotatedRect(factor, results_.deskew);
    ScaleTetragonSides(page_.sides, factor);
    ScalePageBoundary(factor, detected_.boundary);
    for (int* length : {&upright_size_.width, &upright_size_.height, &band_margin_}) ScaleIntRounded(*length, factor);
    results_.lms_current = page_.corners;
    return kOk;
  }

  Status ScaleDown() {
    const double factor = kScaleDownUnit / settings_.scaling.scale_down_factor;
    // ScaleBy leaves document_dpi alone, so this reduction adjusts it here. The later ones do not,
    // and it keeps describing the image before them.
    ScaleIntRounded(results_.document_dpi.x, factor);
    ScaleIntRounded(results_.document_dpi.y, factor);
    return ScaleBy(factor);
  }

  Status DecideResolution(const CharacterShapeSettings& shape) {
    const DocumentSizeSettings& document = settings_.document;
    const double larger = LargerDimension(document);
    const double smaller = document.document_smaller_dim;
    int dpi = 0;
    if (larger > 0 || smaller > 0) {
      const auto over = [](int pixels, double inches) { return inches > 0 ? TruncToInt(pixels / inches) : 0; };
      const auto [breadth, length] = std::minmax(upright_size_.width, upright_size_.height);
      // A missing dimension counts as 0, so the other decides. With both known the higher result
      // wins: 2200 x 1650 pixels on 11 x 8.5 inches give 200 and 194, hence 200.
      dpi = std::max(over(length, larger), over(breadth, smaller));
    } else if (document.estimate_dpi || document.document_size > 0) {
      const DocumentClues clues{page_.corners, upright_size_, settings_.cheque.finds_outline()};
      YELM_ASSIGN(dpi, EstimateDocumentDpi(image_, shape, clues));
    } else {
      return kOk;
    }
    // The results get the value as found, while the image gets it raised to the lowest valid
    // resolution.
    results_.document_dpi = {dpi, dpi};
    image_.set_resolution({ValidDpi(dpi), ValidDpi(dpi)});
    return kOk;
  }

  // Only by the factors that have fast kernels.
  Status ReduceTowardsMinimumDpi() {
    const int minimum = settings_.scaling.minimum_dpi;
    // Each reduction keeps the resolution at or above the minimum. For a minimum of 200, 600 dpi
    // is divided by 3, 320 takes two thirds (213), 280 takes three quarters (210) and 250 stays.
    // Run makes sure that the minimum is above 0.
    const int whole = image_.x_dpi() / minimum;
    if (whole > kLargestReduction) return kOk;
    if (whole > 1) return ScaleBy(1.0 / whole);
    if (MulDiv(image_.x_dpi(), 2, 3) > minimum) return ScaleBy(2.0 / 3);
    if (MulDiv(image_.x_dpi(), 3, 4) > minimum) return ScaleBy(0.75);
    return kOk;
  }

  Status ReduceToTargetDpi() {
    const PageScalingSettings& scaling = settings_.scaling;
    const int target = scaling.scaling_target_dpi;
    if (!scaling.do_scale_to_dpi || scaling.use_org_dpi_for_barcodes) return kOk;
    // Never enlarges, and ignores a target below the lowest valid resolution.
    if (target != ValidDpi(target) || target >= image_.x_dpi()) return kOk;
    const double factor = static_cast<double>(target) / image_.x_dpi();
    // Checked before scaling, so that a page that would become too small fails with its image and
    // coordinates untouched.
    if (std::min(image_.width(), image_.height()) * factor <= kMinPageExtent - 1) return kBadSize;
    YELM_TRY(ScaleBy(factor));
    // States the target exactly, whatever rounding the scaling brought.
    image_.set_resolution({target, target});
    // The block shrinks with the image to cover the same patch of paper: from 300 to 200 dpi, 128
    // pixels become 85.
    illumination_block_ = std::max(RoundToInt(kIlluminationBlock * factor), 1);
    return kOk;
  }

  Status CorrectIllumination() {
    if (!settings_.tone.correct_illumination) return AdvanceProgress(2);
    // Too little paper for a model is no failure; the image then keeps its light.
    YELM_ASSIGN(const auto model, EstimateIlluminationModel(image_, page_.corners, illumination_block_));
    YELM_TRY(AdvanceProgress(1));
    if (!model) return kOk;
    ApplyIlluminationCorrection(settings_.tone.percent_correct_illumination, *model, image_);
    return AdvanceProgress(1);
  }

  // Has to run before the warp, because crop_ and band_margin_ refer to the photograph and not to
  // the rectified image.
  Bgr MeasureFillColor() {
    if (!settings_.rectify.Fill_Color_Scanner_Bkg) return settings_.rectify.Fill_Color;
    FillScannerBkgInfo(ComputeBackgroundBandStatistics(image_, crop_, band_margin_, 0), image_.bits(),
                       results_.scanner_bkg);
    return results_.scanner_bkg.median;
  }

  Result<Image> Warp(const Tetragon& target, const WarpCanvas& canvas) const {
    if (!settings_.rectify.rectangularize_projective)
      return RectifyTetragonByCurves(image_, page_.sides, target, canvas);
    // Maps from the target back to the photograph, so that each pixel of the new image can look up
    // where it comes from.
    YELM_ASSIGN(const Homography to_photo, ComputeHomographyFromCorners({.from = target, .to = page_.corners}));
    return settings_.rectify.rectangularize_curvature
               ? RectifyTetragonByHomographyAndCurves(image_, page_, target, to_photo, canvas)
               : RectifyTetragonByHomography(image_, to_photo, canvas);
  }

  Status Rectify() {
    if (!settings_.rectify.do_rectangularization) return AdvanceProgress(3);
    RectificationTarget& target = detected_.rectification->target;
    const PerSide<double> bounds = GetPageBoundaryBounds(detected_.boundary, image_.size());
    // Sets the scale and offset in `target`, which the calls below that take `target` depend on,
    // so it has to come first.
    const Size area = PlaceTarget(bounds, image_.size(), settings_.auto_crop, target);
    ScaleRectificationTarget(target, detected_.boundary);
    detected_.page.second = FitRotatedRectToSides(settings_.skew.passthrough_angle, image_.size(), detected_.boundary,
                                                  nullptr, results_.deskew);
    const WarpCanvas canvas{area, MeasureFillColor(), settings_.progress};
    YELM_TRY(AdvanceProgress(1));
    // page_ still holds the corners in the old image, which is the source of the warp. From here
    // on image_ has the target's coordinates.
    YELM_ASSIGN(image_, Warp(target.target_corners, canvas));
    results_.rect_dev_corrected = results_.image_replaced = true;
    results_.lms_current = target.target_corners;
    // The remaining coordinates follow the pixels into the new image. detected_.page.second is not
    // among them, as it was fitted anew above.
    ScaleOffsetTetragon(target, detected_.page.first);
    ScaleOffsetTetragon(target, results_.roi);
    ScaleOffsetBarcodes(target, face_.barcodes);
    ScaleOffsetTextLines(target, face_.text_lines);
    return kOk;
  }

  const PageDetectSettings& settings_;
  SheetFace& face_;
  Image& image_;
  PageDetectResults& results_;
  DetectedPage& detected_;
  // These follow the image while it is scaled.
  PhotographedPage page_;
  Tetragon crop_;
  Size upright_size_;
  int band_margin_ = kMinPageExtent;
  int illumination_block_ = kIlluminationBlock;
};

}  // namespace

Status RectifyAndScalePageImage(const PageDetectSettings& settings, const CharacterShapeSettings* shape,
                                SheetFace& face, DetectedPage& detected) {
  return PagePreparation(settings, face, detected).Run(shape);
}

Status ConvertPageToGray(const PageToneSettings& tone, Image& image) {
  YELM_ASSIGN(image, ConvertImageToGray(image, {tone.Wei_Blue_To_Gray, tone.Wei_Green_To_Gray, tone.Wei_Red_To_Gray}));
  return kOk;
}

void ScalePageBoundary(double factor, PageBoundary& boundary) {
  // The mirror lengths are rounded separately from the points: at a factor of 0.75, 101 becomes
  // 76.
  for (int* length : {&boundary.mirror_dx, &boundary.mirror_dy, &boundary.mirror_width})
    ScaleIntRounded(*length, factor);
  MovePoints(boundary, [&](Point point) {
    return ToPoint({RoundToInt(point.x * factor), RoundToInt(point.y * factor)});
  });
}

PerSide<double> GetPageBoundaryBounds(const PageBoundary& boundary, Size image) {
  // Starts inside out, with the low sides at the image's far edges and the high sides at 0, so
  // that the points pull each side into place. Without usable points or vertices it stays that
  // way.
  PerSide<double> bounds{static_cast<double>(image.width), 0, static_cast<double>(image.height), 0};
  const auto enclose = [&, upright = PageAxes(0)](Point point) {
    ExtendRotatedBoundingBox(kAllSidesMask, point, upright, bounds);
  };
  for (const Side side : kSides) {
    for (const EdgePoint& point : boundary.sides[side]) {
      // Points with a negative label are left out; vertices always count.
      if (point.label >= 0) enclose(PositionOf(point));
    }
  }
  for (const Point vertex : boundary.vertices) enclose(vertex);
  return bounds;
}

}  // namespace yelm
