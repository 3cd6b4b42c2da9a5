#include "pagedetect/outline/color_edge_stage.h"

#include "pagedetect/camera/camera_outline.h"
#include "pagedetect/edges/edge_scanner.h"
#include "pagedetect/outline/outline_shape.h"
#include "pagedetect/outline/rectangle_checks.h"
#include "pagedetect/outline/surroundings.h"
#include "pagedetect/sides/angle_fit.h"
#include "pagedetect/sides/point_rejection.h"
#include "pagedetect/sides/rectangle_choice.h"
#include "pagedetect/sides/side_shadows.h"
#include "pagegeom/outline/rotated_rect.h"
#include "pagegeom/rectify/camera_pose.h"
#include "pagegeom/rectify/corner_angles.h"

namespace yelm {
namespace {

constexpr int kLeastCoarseStep = 32;  // pixels
// The first pass halves the step, and so scans at twice the coarse one.
constexpr int kStartStepFactor = 4;
constexpr int kPhoneCameraDevice = 2;
constexpr int kKeepIsolatedPoints = -1;

// The page will be turned by another angle than that of its edges, so the crop depends on where its corners are.
bool TurnsByOtherAngle(const SkewSettings& skew) { return skew.auto_deskew_content || skew.host_rotation_angle != 0; }

void CopyPageBoundarySides(const PageBoundary& source, PageBoundary& target) {
  target.sides = source.sides;
  target.vertices = source.vertices;
}

class EdgeStage {
 public:
  EdgeStage(ImageView image, const Surroundings& surroundings, const BackgroundColourStats& backing,
            PageDetectResults& results, DetectedPage& detected)
      : image_(image),
        settings_(surroundings.settings),
        white_backing_(surroundings.white),
        backing_(backing),
        results_(results),
        detected_(detected),
        boundary_(detected.boundary),
        scanner_(image, settings_, surroundings.backgrounds),
        plan_(PlanScans()) {}

  Status Run() {
    if (is_camera()) results_.rect_dev_90_error = kNoRectangularityError;
    YELM_TRY(Search());
    ReportChosenRectangle(best_, settings_.fit, boundary_, results_.deskew, detected_.page);
    if (!detected_.page.found) {
      detected_.rectification.reset();
      results_.rect_dev_90_error = kNoRectangularityError;
    }
    EncloseCleanedPoints();
    if (settings_.shadows.Remove_Shadows && !is_camera()) RemoveShadows();
    ReportOutline();
    return settings_.AdvanceProgress();
  }

 private:
  bool is_camera() const { return settings_.rectify.do_rectangularization_detection; }
  bool PreservesCorners() const {
    return TurnsByOtherAngle(settings_.skew) && settings_.fit.preserve_page_corners.On(white_backing_);
  }

  ScanPlan PlanScans() {
    const PerBacking<int>& steps = settings_.scan.step;
    // Without the rectangle's corners as vertices, only a dense scan comes close enough to the page's.
    const bool dense = TurnsByOtherAngle(settings_.skew) && !PreservesCorners();
    boundary_.step_x = boundary_.step_y = kStartStepFactor * (dense ? 1 : std::max(steps.black, kLeastCoarseStep));
    const int step = dense ? std::min(steps.black, steps.white) : steps.On(white_backing_);
    return {ScanStepForImage(step, image_.size(), settings_.scan), boundary_};
  }

  Status Search() {
    const Point centre = ToPoint({image_.width() / 2, image_.height() / 2});
    prior_.inner_area = {centre, centre, centre, centre};
    while (true) {
      if (!Scan()) continue;
      if (is_camera()) YELM_TRY(FitPhotographedPage());
      const bool sides_settled = !is_camera() || !plan_.AnyDue();
      if ((sides_settled && FitRectangle()) || !plan_.AnyDue()) return kOk;
      if (is_camera()) CopyPageBoundarySides(photo_points_, boundary_);
    }
  }

  // False when the rows show so little that the pass is to start over at the finest step.
  bool Scan() {
    plan_.BeginPass();
    if (plan_.IsDue(Side::kLeft)) {
      scanner_.ScanRowsForLeftRightEdges(prior_, boundary_);
      plan_.NoteScanned(Side::kLeft);
    }
    const int row_points = Count(boundary_.sides.left) + Count(boundary_.sides.right);
    if (!is_camera() && row_points < settings_.fit.min_num_lms_edges / 4 && plan_.CanRefine(Side::kLeft)) {
      plan_.SkipToFinest();
      return false;
    }
    if (plan_.IsDue(Side::kTop)) {
      scanner_.ScanColumnsForTopBottomEdges(prior_, boundary_);
      plan_.NoteScanned(Side::kTop);
    }
    return true;
  }

  // Leaves the boundary in the coordinates of the rectified page, or else as it was scanned.
  Status FitPhotographedPage() {
    results_.rect_dev_attempted = true;
    detected_.rectification.reset();
    CopyPageBoundarySides(boundary_, photo_points_);
    YELM_ASSIGN(const auto page, FitCameraOutline(image_.size(), image_.x_dpi(), settings_, plan_, boundary_));
    has_camera_outline_ = page && Rectify(*page).ok();
    if (!detected_.rectification) CopyPageBoundarySides(photo_points_, boundary_);
    return !has_camera_outline_ && settings_.rectify.abort_if_page_reject && plan_.IsFinest() ? kPageRejected : kOk;
  }

  Status Rectify(const PhotographedPage& page) {
    RejectPointsBeyondOppositeSides(page.sides, boundary_);
    results_.rect_dev_90_error = GetMaxCornerAngleDeviation(page.corners);
    if (results_.rect_dev_90_error <= settings_.rectify.rectangularization_angle_thr) return kOk;

    YELM_ASSIGN(const RectificationTarget target, TargetForPage(settings_, AspectOf(page.corners), page.corners));
    if (!AreCornersApart(target.target_corners)) return kDegenerate;
    const RectificationMode mode{settings_.rectify.rectangularize_curvature,
                                 settings_.rectify.rectangularize_projective};
    YELM_ASSIGN(const PhotoToUprightMap map, BuildPhotoToUprightMap(mode, page, target.target_corners));
    CopyPageBoundarySides(boundary_, photo_points_);
    YELM_TRY(MapPageBoundaryPoints(map, boundary_));
    detected_.rectification = {map, target};
    return kOk;
  }

  double AspectOf(const Tetragon& corners) const {
    const double expected = ExpectedAspect(settings_.document);
    const CameraSettings& camera = settings_.camera;
    if (!camera.estimate_pitch_roll_focal_dist) return expected;
    const PoseEstimate estimate =
        EstimateCameraPose({camera.Focal_Length, camera.Sensor_Width, camera.Sensor_Height}, image_.size(), corners);
    return expected == kUnknownAspect ? estimate.aspect : expected;
  }

  // True when the rectangle is the page; otherwise the plan says whether to go on.
  bool FitRectangle() {
    ChooseBestRectangle(settings_.fit, boundary_, best_);
    prior_.fit = best_.fit;
    if (!best_.IsSupported(settings_.fit)) {
      RefineSparserScan();
      return false;
    }
    if (!HasPageShape(best_.fit)) return best_.found = false;
    detected_.page.first = ComputeRectangleCornersFromExtents(best_.fit);
    if (plan_.IsFinest() || DiffersFromBacking(image_, detected_.page.first, backing_)) return true;
    // The page is hard to tell from the backing, so its edges deserve the closest look; its middle needs none.
    prior_.inner_area = ShrunkRectangle(best_.fit, image_.x_dpi());
    plan_.SkipToFinest();
    return false;
  }

  void RefineSparserScan() {
    const auto& [left, right, top, bottom] = best_.fit.sides;
    const Side sparser = left.count + right.count > top.count + bottom.count ? Side::kTop : Side::kLeft;
    const Side refined = plan_.CanRefine(sparser) ? sparser : IsVertical(sparser) ? Side::kTop : Side::kLeft;
    if (plan_.CanRefine(refined)) plan_.SetDue(refined, true);
  }

  void EnclosePoints() {
    detected_.page.second =
        FitRotatedRectToSides(settings_.skew.passthrough_angle, image_.size(), boundary_, nullptr, results_.deskew);
  }

  void EncloseCleanedPoints() {
    CleanSidePoints(best_.fit, results_.deskew.Angle, detected_.page.second, image_.size(), settings_, white_backing_,
                    boundary_);
    if (settings_.camera.Device_Type == kPhoneCameraDevice && detected_.page.found && has_camera_outline_) {
      const int tolerance = settings_.crop.thr_crop_crop / 3;
      KeepCoherentOutsideSegments(detected_.page.first, tolerance, photo_points_, boundary_);
    }
    EnclosePoints();
    if (has_camera_outline_) CopyPageBoundaryLabels(boundary_, photo_points_);
    if (PreservesCorners()) {
      AddCornersInsideImage(detected_.page.second, image_.size(), boundary_);
      EnclosePoints();
    }
  }

  void RemoveShadows() {
    RemoveSideShadows(settings_, image_, backing_, detected_.page.second, boundary_);
    FitSidesAlongAngle(settings_, kKeepIsolatedPoints, image_.size(), results_.deskew, boundary_, detected_.page);
    EnclosePoints();
  }

  void ReportOutline() {
    results_.rect_dev_detected = detected_.rectification.has_value();
    if (!detected_.rectification) {
      detected_.outline = detected_.page;
      TetragonSidesFromCornerPair(detected_.page, results_.sides);
      if (is_camera()) CopyPageBoundarySides(photo_points_, boundary_);
      return;
    }
    const PhotographedPage& page = detected_.rectification->map.page;
    results_.sides = page.sides;
    ComputeCropOffsets(photo_points_, results_.sides);
    const Result<Tetragon> crop = ComputeCornersFromSides(results_.sides, image_.size(), SideLine::kCrop);
    detected_.outline = {true, page.corners, crop.ok() ? *crop : page.corners};
    detected_.rectification->photo_boundary = std::move(photo_points_);
  }

  ImageView image_;
  const PageDetectSettings& settings_;
  bool white_backing_;
  const BackgroundColourStats& backing_;
  PageDetectResults& results_;
  DetectedPage& detected_;
  PageBoundary& boundary_;
  EdgeScanner scanner_;
  ScanPlan plan_;
  PriorPage prior_;
  RectangleChoice best_;
  PageBoundary photo_points_;  // of a photo: the boundary's points before rectification
  bool has_camera_outline_ = false;
};

}  // namespace

Status FindPageEdgesColorGray(ImageView image, const PageDetectSettings& settings, const BackgroundColourStats& backing,
                              PageDetectResults& results, DetectedPage& detected) {
  const Surroundings surroundings = ExamineSurroundings(image, settings, backing);
  return EdgeStage(image, surroundings, backing, results, detected).Run();
}

}  // namespace yelm
