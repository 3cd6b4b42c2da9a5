/*
 * Runs the detection on one or two faces and turns the findings into finished results. Each page
 * is first found by itself; with two faces, the pair is then reconciled before either is
 * completed. Completion settles the angle, fits the rectangle to keep, measures the colours and
 * derives the sides, in that order, because the rectangle needs the chosen angle, and putting
 * filler bands back moves the corners that the later steps read.
 */
#include "pagedetect/page_detection.h"

#include <cmath>

#include "imaging/color/tetragon_levels.h"
#include "pagedetect/background/band_statistics.h"
#include "pagedetect/face_detection.h"
#include "pagedetect/page_image/filler_bands.h"
#include "pagedetect/page_image/rectify_and_scale.h"
#include "pagedetect/side_frame.h"
#include "pagedetect/trust/crop_confidence.h"
#include "pagedetect/trust/duplex.h"
#include "pagegeom/outline/rotated_rect.h"
#include "pagegeom/results/geometric_results.h"

namespace yelm {
namespace {

constexpr int kColorMargin = 24;  // from the page's edge, on either side of it
constexpr int kPageColorSamples = 2000;

// Each side has to run forwards and end at a positive coordinate, so a region left at all zeros is
// turned down.
bool IsUsableRegion(const Tetragon& region) {
  return std::ranges::all_of(kSides, [&](Side side) {
    const auto [from, to] = SideOf(region, side);
    return Along(side, to) >= Along(side, from) && Along(side, to) > 0;
  });
}

DuplexFace AsDuplexFace(SheetFace& face, DetectedPage& detected) {
  // When the edge map is the working image, the background is passed on as not black, whatever the
  // results say.
  const bool black = face.settings.use_image != WorkImage::kEdgeMap && face.results.scanner_bkg.Scanner_Bkg_Is_Black;
  return {face.image,    black,           detected.boundary, face.results.deskew, detected.whole_image_fallback,
          detected.page, detected.outline};
}

// The page's own angle is put aside before the alternative may replace it: with Angle 1.5 and
// AltAngle 0.4, PageAngle keeps 1.5 and Angle becomes 0.4.
void ChooseAngle(RotatedRect& rect) {
  rect.PageAngle = rect.Angle;
  rect.page_angle_confidence = rect.Confidence;
  if (!rect.use_alt_angle) return;
  rect.Angle = rect.AltAngle;
  rect.Confidence = rect.alt_angle_confidence;
}

void PlacePageRectangleAtAngle(double degrees, const PageBoundary& boundary, const PageBoundary* other_face,
                               SheetFace& face) {
  // The angle is stored first because the fitting reads it from the same deskew record.
  face.results.deskew.Angle = degrees;
  face.results.use_page = FitPageRectangle(face.settings.skew.passthrough_angle, face.image.size(), boundary,
                                           other_face, face.results.deskew);
}

Status RestoreFillerBands(SheetFace& face, DetectedPage& detected) {
  PageDetectResults& results = face.results;
  if (detected.uncut.empty() || results.image_replaced) return kOk;
  // The image may have changed format since the copy was made, and the two must agree before one
  // is pasted into the other.
  if (detected.uncut.format() != face.image.format()) YELM_TRY(ConvertPageToGray(face.settings.tone, detected.uncut));
  YELM_TRY(RestoreUniformBorders(results.Found_Band, std::move(detected.uncut), face.image));
  results.Preserve_Bands = true;
  // Bands at the left and top push the content along, those at the right and bottom do not. With a
  // left band of 12, a corner at x 100 moves to 112.
  const Point shift = ToPoint({results.Found_Band.left, results.Found_Band.top});
  ShiftPageDetectCorners(shift.x, shift.y, results);
  OffsetTetragon(detected.page.first, shift.x, shift.y);
  OffsetTetragon(detected.page_area, shift.x, shift.y);
  return kOk;
}

// Decides what deskewing and cropping will keep.
Status PlacePageRectangle(SheetFace& face, DetectedPage& detected, const PageBoundary* other_face) {
  const PageDetectSettings& settings = face.settings;
  RotatedRect& rect = face.results.deskew;
  bool use_image_rectangle = !settings.auto_crop;
  // An outline given from outside is taken at its own angle: no host rotation is added, its
  // confidence is not evaluated and no bands are put back.
  if (settings.external.is_given()) {
    PlacePageRectangleAtAngle(rect.Angle, detected.boundary, other_face, face);
  } else {
    // With a host rotation of 90 and a detected angle of 1.5 the page is placed at 91.5, or at 90
    // without deskewing. The sum is written back to `rect.Angle`, which the fallback below reuses.
    const double degrees = settings.skew.host_rotation_angle + (settings.auto_deskew ? rect.Angle : 0);
    PlacePageRectangleAtAngle(degrees, detected.boundary, other_face, face);
    use_image_rectangle =
        use_image_rectangle || detected.whole_image_fallback ||
        EvaluateDetectionConfidence(settings, face.image, rect, detected.boundary, other_face, face.results.use_page);
    YELM_TRY(RestoreFillerBands(face, detected));
  }
  // Runs after the bands are back, so the outline takes in the full image. The other face is left
  // out, as its boundary has no bearing on a rectangle that is the whole image.
  if (use_image_rectangle) {
    AddImageRectangleOutline(detected.boundary, face.image.size());
    PlacePageRectangleAtAngle(rect.Angle, detected.boundary, nullptr, face);
  }
  return kOk;
}

void MeasureColors(ImageView image, const Tetragon& page, PageDetectResults& results) {
  results.page_color = BuildHistogramInShrunkTetragon(image, page, kColorMargin,
                                                      ComputePageSampleStep(page, kColorMargin, kPageColorSamples));
  // A background already filled in is kept and not measured anew.
  if (results.scanner_bkg.filled) return;
  FillScannerBkgInfo(ComputeBackgroundBandStatistics(image, page, kColorMargin, 0), image.bits(), results.scanner_bkg);
}

Status CompleteResults(SheetFace& face, DetectedPage& detected, const PageBoundary* other_face) {
  PageDetectResults& results = face.results;
  results.lms = detected.outline.first;
  results.crop = detected.outline.second;
  results.page = detected.page.second;
  results.use_roi = results.use_roi || IsUsableRegion(results.roi);
  ChooseAngle(results.deskew);
  YELM_TRY(PlacePageRectangle(face, detected, other_face));
  MeasureColors(face.image, detected.page_area, results);

  // Tested after the placement, which may have changed the angle by the host's rotation or by
  // dropping the detected one.
  if (results.deskew.Angle == 0) results.deskew.DeskewType = 0;
  if (results.rect_dev_detected) return kOk;
  if (detected.whole_image_fallback) detected.page.first = detected.page.second;
  TetragonSidesFromCornerPair(detected.page, results.sides);
  return kOk;
}

}  // namespace

Status RunPageDetection(const CharacterShapeSettings* shape, SheetFace& front, SheetFace* back) {
  const DuplexSettings& front_trust = front.settings.duplex;
  // A face alone is always searched. Of two, the front is skipped just when its settings trust the
  // back and not the front; if neither is trusted, it is searched all the same.
  const bool search_front = back == nullptr || front_trust.trust_front_side || !front_trust.trust_back_side;
  YELM_ASSIGN(DetectedPage front_page, DetectPageInImage(front, {search_front, shape}));
  if (back == nullptr) return CompleteResults(front, front_page, nullptr);

  const DuplexSettings& back_trust = back->settings.duplex;
  YELM_ASSIGN(DetectedPage back_page,
              DetectPageInImage(*back, {back_trust.trust_back_side || !back_trust.trust_front_side, shape}));
  // Has to precede both completions, which copy the outlines and corners into the results.
  const DuplexChanges changes =
      ReconcileDuplexSides(front.settings, AsDuplexFace(front, front_page), AsDuplexFace(*back, back_page));
  if (changes.front.carried_over) front.results.lms_current = front_page.outline.first;
  if (changes.back.carried_over) back->results.lms_current = back_page.outline.first;
  YELM_TRY(CompleteResults(front, front_page, &back_page.boundary));
  return CompleteResults(*back, back_page, &front_page.boundary);
}

// A page of 2048 by 1048 with a margin of 24 leaves 2000 by 1000; for 2000 points each gets an
// area of 1000, whose root truncates to a step of 31. The 64-bit product cannot overflow on large
// pages, and the step is at least 1, even when the margins use up the page.
int ComputePageSampleStep(const Tetragon& page, int margin, int count) {
  const int64_t width = int64_t{TruncToInt(page.top_right.x - page.top_left.x)} - 2 * margin;
  const int64_t height = int64_t{TruncToInt(page.bottom_left.y - page.top_left.y)} - 2 * margin;
  if (width < 0 || height < 0) return 1;
  const int64_t area_per_sample = width * height / count;
  return std::max(TruncToInt(std::sqrt(area_per_sample)), 1);
}

}  // namespace yelm
