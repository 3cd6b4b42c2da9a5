/*
 * Detects the page in a camera frame and returns its corners, with a copy of the frame showing the
 * outline if the caller wants one. DetectInReducedFrame searches a reduced image and scales what
 * it finds back to the pixels of the frame, so that FrameWithOutline can draw it at full size.
 * Reduction, detection and drawing each have a timer slot, and all three are reset at the start of
 * a call.
 */
#include "core/export_guard.h"
#include "core/timers.h"
#include "imaging/drawing/outlines.h"
#include "imaging/geometry/tetragon.h"
#include "imaging/scaling/reduction.h"
#include "pagedetect/page_detection.h"
#include "yelm/yelm.h"

using namespace yelm;

namespace {

constexpr int kReductionTimer = 401;
constexpr int kDetectionTimer = 402;
constexpr int kDrawingTimer = 403;

void StopAndPrintTimer(int slot) {
  StopTimer(slot);
  PrintTimerStats(slot);
}

// Starts from the camera defaults for this bit depth, so a change to them reaches the preview too,
// except in the fields set here.
PageDetectSettings PreviewSettings(int bits) {
  PageDetectSettings settings = SetDefaultPageDetectSettings(DetectionProfile::kCamera, bits);
  settings.do_preview = true;
  settings.document.estimate_dpi = false;
  settings.tone.correct_illumination = false;
  settings.shadows.Remove_Shadows = false;
  return settings;
}

// In the pixels of the frame.
Result<PageDetectResults> DetectInReducedFrame(const YelmResolutionLimits& limits, ImageView frame, int factor) {
  StartTimer(kReductionTimer);
  YELM_ASSIGN(Image reduced, DownscaleImageByInteger(frame, factor));
  StopAndPrintTimer(kReductionTimer);

  StartTimer(kDetectionTimer);
  // The limits apply to the reduced image: a frame 4000 pixels wide is checked at about 1000 with
  // factor 4.
  YELM_TRY(CheckImageBuffer(limits, AliasRecord(reduced)));
  SheetFace face{PreviewSettings(frame.bits()), reduced};
  YELM_TRY(RunPageDetection(nullptr, face));
  // Crop, page and sides must all be scaled, since the outline may use any of them. With factor 4
  // a corner at (100, 50) moves to (400, 200).
  ScaleTetragon(face.results.crop, factor, factor);
  ScaleTetragon(face.results.page, factor, factor);
  ScaleTetragonSides(face.results.sides, factor);
  StopAndPrintTimer(kDetectionTimer);
  return face.results;
}

Image FrameWithOutline(ImageView frame, const PageDetectResults& results) {
  StartTimer(kDrawingTimer);
  Image drawn = CopyImageRecord(frame);
  // The curved sides go with the crop corners and are drawn only if rect_dev_detected is set.
  // Otherwise the page's corners are drawn, while the caller still receives the crop.
  DrawTetragon(drawn, OutlineStyle::kPreview,
               results.rect_dev_detected ? OutlineOverlay{.final_corners = results.crop, .curved_sides = &results.sides}
                                         : OutlineOverlay{.final_corners = results.page});
  StopAndPrintTimer(kDrawingTimer);
  return drawn;
}

}  // namespace

int YELM_CALL YELM_FastCameraPreview(YelmResolutionLimits limits, ImageRecord frame, int reduction,
                                     ImageRecord* outline, Tetragon* corners) {
  return Guarded([&]() -> Status {
    for (const int slot : {kReductionTimer, kDetectionTimer, kDrawingTimer}) ResetTimer(slot);
    // Emptied before any check, so a call that fails leaves no stale outline behind.
    if (outline != nullptr) ClearImageRecord(*outline);
    YELM_TRY(Required(corners));
    YELM_ASSIGN(const ImageView pixels, Checked(frame));
    // A reduction outside 2 to 4 is no error but means full size: 5 is treated as 1.
    const int factor = reduction >= 2 && reduction <= 4 ? reduction : 1;
    YELM_ASSIGN(const PageDetectResults results, DetectInReducedFrame(limits, pixels, factor));
    *corners = results.crop;
    if (outline != nullptr) *outline = FrameWithOutline(pixels, results).Release();
    return kOk;
  });
}
