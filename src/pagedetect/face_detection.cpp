#include "pagedetect/face_detection.h"

#include <cmath>

#include "pagedetect/camera/marks_rectification.h"
#include "pagedetect/outline/cheque_mode.h"
#include "pagedetect/outline/outline_search.h"
#include "pagedetect/outline/outline_shape.h"
#include "pagedetect/page_image/filler_bands.h"
#include "pagedetect/page_image/illumination.h"
#include "pagedetect/page_image/rectify_and_scale.h"
#include "pagedetect/page_image/text_snippet.h"
#include "pagedetect/side_frame.h"
#include "pagedetect/skew/content_skew.h"
#include "pagedetect/trust/crop_confidence.h"
#include "pagegeom/outline/rotated_rect.h"

namespace yelm {
namespace {

PageDetectSettings InPixels(PageDetectSettings settings, ImageView image) {
  const PerSide<int> margins = MarginsInPixels(settings.offsets, image.resolution());
  for (const Side side : kSides) settings.offsets[side] = std::min(margins[side], LengthAcross(side, image.size()));
  settings.crop.thr_crop_crop = UnitsToPixels(settings.crop.thr_crop_crop, image.x_dpi());
  return settings;
}

// What the settings say of the backing, until it has been measured.
ScannerBkgInfo ExpectedBacking(const BackgroundThresholds& thresholds, int bits) {
  ScannerBkgInfo backing{.Scanner_Bkg_Bitdepth = bits, .min = thresholds.dark, .max = thresholds.bright};
  for (const int channel : {kBlue, kGreen, kRed})
    backing.median[channel] = (backing.min[channel] + backing.max[channel]) / 2;
  backing.Scanner_Bkg_Is_Black = std::ranges::max(backing.max) < BackgroundThresholds::kUndecided;
  return backing;
}

bool IsBelowPageSize(const RotatedRect& rect) { return std::min(rect.RotWidth, rect.RotHeight) < kMinPageExtent; }

class FaceDetector {
 public:
  FaceDetector(SheetFace& face, const FaceDetectionOptions& options)
      : face_(face),
        options_(options),
        settings_(InPixels(face.settings, face.image)),
        image_(face.image),
        results_(face.results),
        rect_(face.results.deskew) {}

  Result<DetectedPage> Run() && {
    CutFillerBands();
    if (settings_.page_already_deskewed_and_cropped) TakeAsPage(ImageCorners(image_.size()));
    if (settings_.snippet.recognize_text_snippet) YELM_TRY(CutToSnippet());
    ResetDetectionState();

    const bool too_small = IsTooSmallToSearch(settings_, image_.size());
    if (options_.search && !too_small) {
      YELM_TRY(FindPage());
    } else {
      AddTetragonOutline(detected_.boundary, detected_.page.second);
    }
    const bool content_skew_found = !too_small && MeasureContentSkew();
    if ((!rect_.found && !content_skew_found) || (!settings_.external.is_given() && IsBelowPageSize(rect_))) {
      FallBackToWholeImage();
    }
    return std::move(detected_);
  }

 private:
  void CutFillerBands() {
    results_.Found_Band = settings_.filler.correct;
    if (image_.is_bitonal() || settings_.page_already_deskewed_and_cropped) return;
    MeasureUniformBorders(image_, settings_.filler.filler_variability, results_);
    const Rect rest = InsideMargins(InsideMargins(image_.size(), results_.Found_Band).size(), settings_.offsets);
    if (std::min(rest.width(), rest.height()) <= kMinPageExtent) {
      results_.Preserve_Bands = results_.Found_Bands = false;
      results_.Found_Band = {};
      results_.Band_Bkg = {};
    }
    if (!results_.Found_Bands) return;
    if (!settings_.auto_crop && settings_.filler.keep_filler_if_no_crop) detected_.uncut = CopyImageRecord(image_);
    CutUniformBorders(results_.Found_Band, image_);
  }

  void TakeAsPage(const Tetragon& corners) {
    settings_.external = {.use_external_page_corners = true, .corners = corners};
  }

  Status CutToSnippet() {
    YELM_ASSIGN(const Tetragon corners, CutOutTextSnippet(settings_.snippet, image_, results_));
    TakeAsPage(corners);
    settings_.rectify.do_rectangularization_detection = settings_.rectify.do_rectangularization = false;
    return kOk;
  }

  void ResetDetectionState() {
    InitPageResultFullImage(image_.size(), rect_, searched_area_);
    rect_.found = settings_.page_already_deskewed_and_cropped;
    detected_.page = detected_.outline = {false, searched_area_, searched_area_};
    detected_.page_area = results_.lms_current = searched_area_;
    PageBoundary& boundary = detected_.boundary = AllocatePageBoundarySides(image_.size());
    boundary.mirror_width = image_.width();
    boundary.fit_label = kNoFitLabel;
    boundary.step_x = boundary.step_y = 1;
    results_.scanner_bkg = ExpectedBacking(settings_.background.original, image_.bits());
  }

  Status FindPage() {
    const bool bitonal = SearchesBitonalImage(settings_, image_);
    if (!bitonal) YELM_TRY(ReadChequeOnFace(settings_, face_));
    YELM_TRY(FindPageOutline(settings_, options_.edge_map, face_, detected_));
    results_.lms_current = detected_.outline.first;
    if (detected_.rectification) {
      const bool warps = settings_.rectify.do_rectangularization && !settings_.do_preview && !bitonal;
      YELM_TRY(warps ? RectifyMarks() : ReturnToPhotoCoordinates());
    }
    if (!bitonal) YELM_TRY(PrepareImage());
    rect_.found = true;
    detected_.page_area = detected_.page.second;
    if (!settings_.external.is_given()) JudgeFoundPage();
    return kOk;
  }

  Status RectifyMarks() {
    YELM_TRY(MapBarcodesThroughRectification(detected_.rectification->map, face_.barcodes));
    return MapTextLinesThroughRectification(detected_.rectification->map, face_.text_lines);
  }

  // The image stays as it is, so the page can only be turned and cropped where it lies.
  Status ReturnToPhotoCoordinates() {
    PageBoundary& photo = detected_.rectification->photo_boundary;
    detected_.boundary.sides = std::move(photo.sides);
    detected_.boundary.vertices = std::move(photo.vertices);
    detected_.page.first = detected_.outline.first;
    if (settings_.auto_deskew) {
      rect_.Angle = std::atan(MeanSideSlope(ComputeSidesFromCorners(detected_.page.first))) * kDegreesPerRadian;
    }
    EnclosePoints();
    return kOk;
  }

  void EnclosePoints() {
    detected_.page.second =
        FitPageRectangle(settings_.skew.passthrough_angle, image_.size(), detected_.boundary, nullptr, rect_);
  }

  Status PrepareImage() {
    YELM_TRY(RectifyAndScalePageImage(settings_, options_.shape, face_, detected_));
    if (results_.rect_dev_corrected) SettleRectifiedPage();
    if (settings_.tone.stretch_brightness) StretchPageBrightness(detected_.page.second, image_);
    return kOk;
  }

  // The warp has already turned and moved the page.
  void SettleRectifiedPage() {
    const Size size{rect_.RotWidth, rect_.RotHeight};
    if (settings_.cheque.FindMICRLine && !settings_.cheque.DoRecognitionMICR)
      ClampTextLinesToImage(size, face_.text_lines);
    if (settings_.auto_deskew) rect_.Angle = 0;
    if (settings_.auto_crop) rect_.ShiftX = rect_.ShiftY = 0;
    if (settings_.auto_deskew && settings_.auto_crop) image_.CropInPlace(BoundsOf(size).ClippedTo(image_.bounds()));
  }

  void JudgeFoundPage() {
    if (IsBelowPageSize(rect_) || !detected_.page.found || rect_.Confidence < settings_.skew.min_ok_skew_confidence) {
      rect_.found = detected_.page.found = false;
      rect_.Angle = 0;
      rect_.Support = 0;
      rect_.MaxIndex = kNoFitLabel;
      EnclosePoints();
    }
    const int valid_dpi =
        image_.is_bitonal() ? image_.x_dpi() : std::max(image_.x_dpi(), settings_.resolution.lowest_dpi);
    const CropSupport support{.boundary = detected_.boundary,
                              .scanned_area = InsideMargins(image_.size(), settings_.offsets),
                              .tolerance = 1.0 * MulDiv(settings_.crop.thr_crop_crop, image_.x_dpi(), valid_dpi)};
    ComputeCropConfidences(detected_.page.second, kAllSidesMask, support, rect_);
  }

  // True when the content's angle was measured and can be trusted.
  bool MeasureContentSkew() {
    const SkewSettings& skew = settings_.skew;
    if (!skew.auto_deskew_content || (skew.auto_deskew_edges && rect_.found)) return false;
    EstimateSkewByProjection(image_, skew.thr_alt_edge, detected_.page.second, rect_);
    if (rect_.alt_angle_confidence < skew.min_ok_alt_angle_confidence) return false;
    rect_.use_alt_angle = !rect_.found || std::abs(rect_.AltAngle - rect_.Angle) < skew.max_alt_to_page_angle_diff;
    return true;
  }

  void FallBackToWholeImage() {
    SetWholeImageDetection(image_.size(), rect_, detected_);
    // Once the image is warped, only the outline tells how it relates to the caller's.
    if (results_.rect_dev_corrected) return;
    results_.rect_dev_detected = false;
    results_.lms_current = detected_.page.second;
    detected_.outline = {false, searched_area_, searched_area_};
  }

  SheetFace& face_;
  const FaceDetectionOptions& options_;
  PageDetectSettings settings_;
  Image& image_;
  PageDetectResults& results_;
  RotatedRect& rect_;
  DetectedPage detected_;
  Tetragon searched_area_{};  // the image's corners before any scaling
};

}  // namespace

Result<DetectedPage> DetectPageInImage(SheetFace& face, const FaceDetectionOptions& options) {
  if (face.image.x_dpi() <= 0 || face.image.y_dpi() <= 0) return kBadResolution;
  if (face.image.empty()) return kBadSize;
  return FaceDetector(face, options).Run();
}

void SetWholeImageDetection(Size image, RotatedRect& rect, DetectedPage& detected) {
  rect = {.found = rect.found,
          .RotWidth = image.width,
          .RotHeight = image.height,
          .MaxIndex = kNoFitLabel,
          .DeskewType = kDeskewByRotation};
  detected.whole_image_fallback = true;
  detected.page_area = ImageCorners(image);
  detected.page = {false, detected.page_area, detected.page_area};
  PageBoundary& boundary = detected.boundary;
  boundary.sides = {};
  boundary.vertices.clear();
  AddImageRectangleOutline(boundary, image);
  boundary.fit_label = kNoFitLabel;
  boundary.step_x = boundary.step_y = 1;
}

}  // namespace yelm
