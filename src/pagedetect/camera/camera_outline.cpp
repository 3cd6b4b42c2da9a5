/*
 * Turns the edge points of a photographed page into four side curves and their corners, one scan
 * pass at a time. Each pass fits the sides in opposite pairs, left with right and top with bottom,
 * and marks a pair as due again if it lacks a side and a finer scan is possible. Once no pair is
 * due, the sides are checked against each other. An outline is built when all four are found or
 * when a pair is beyond refinement. Fits survive between passes in the PageBoundary and the due
 * marks in the ScanPlan, so the caller must pass the same two objects again.
 */
#include "pagedetect/camera/camera_outline.h"

#include <cmath>

#include "pagedetect/camera/outline_completion.h"
#include "pagedetect/outline/outline_shape.h"
#include "pagedetect/sheet_face.h"
#include "pagedetect/side_frame.h"
#include "pagedetect/sides/side_fit.h"
#include "pagegeom/fits/rectangle_fit.h"
#include "pagegeom/outline/rotated_rect.h"

namespace yelm {
namespace {

constexpr double kToleranceFactor = 1.5;
constexpr double kParabolaReachInches = 16.0 / 200;  // from the side's line

constexpr std::optional<PhotographedPage> kNoPage;

class SideFitter {
 public:
  SideFitter(Size image, int x_dpi, const PageDetectSettings& settings, ScanPlan& plan, PageBoundary& boundary)
      : image_(image), x_dpi_(x_dpi), settings_(settings), plan_(plan), boundary_(boundary) {
    tolerances_ = ComputeSideToleranceFactors(boundary);
    for (const Side side : kSides) tolerances_[side] *= kToleranceFactor;
  }

  Result<std::optional<PhotographedPage>> Run() {
    FitPair(Side::kLeft);
    FitPair(Side::kTop);
    // The checks compare all four sides, so they wait until neither pair expects another scan.
    if (!plan_.AnyDue()) CheckSides();

    const bool must_complete = IsLost(Side::kLeft) || IsLost(Side::kTop);
    if (must_complete && settings_.rectify.abort_if_page_reject) return kPageRejected;
    std::optional<PhotographedPage> page;
    if (must_complete || sides_.HasAll()) {
      YELM_ASSIGN(page, BuildOutline());
    }
    // Set again because the checks may have rejected a side, whose pair can then still ask for a
    // finer scan.
    for (const Side side : {Side::kLeft, Side::kTop}) plan_.SetDue(side, NeedsFinerScan(side));
    return page;
  }

 private:
  bool NeedsFinerScan(Side side) const { return !sides_.HasBoth(side) && plan_.CanRefine(side); }
  // The counterpart of NeedsFinerScan: the pair is just as incomplete, but no finer scan is left
  // to mend it.
  bool IsLost(Side side) const { return !sides_.HasBoth(side) && !plan_.CanRefine(side); }
  SidePoints PointsOf(Side side) const { return PointsOfSide(boundary_, side, image_); }

  // A side keeps its fit until it is scanned again. The far one is not worth fitting while another scan is certain.
  void FitPair(Side near) {
    // The near side must come first, as its result decides whether the far one is fitted.
    for (const Side side : {near, Opposite(near)}) {
      if (plan_.IsDue(near) && (side == near || sides_.found[near] || !plan_.CanRefine(near))) {
        boundary_.side_fit_found[side] = FitSideLine(PointsOf(side), tolerances_[side], boundary_.side_fits[side]);
      }
      // Copied even when nothing was fitted, since this object starts empty on each pass and the
      // boundary holds the earlier fits.
      sides_.found[side] = boundary_.side_fit_found[side];
      sides_.lines[side] = sides_.curves[side] = boundary_.side_fits[side];
    }
    plan_.SetDue(near, NeedsFinerScan(near));
  }

  // Of the lines, with the image's borders standing in for missing sides.
  Result<Tetragon> LineCorners() {
    // Overwrites the lines of missing sides, so it has to run again whenever a side has been
    // rejected.
    ReplaceMissingSidesByBorders(image_, sides_.found, sides_.lines);
    return ComputeCornersFromSides(sides_.lines, image_, SideLine::kFitted);
  }

  void CheckSides() {
    if (const Result<Tetragon> corners = LineCorners(); corners.ok()) RejectOvershotSides(*corners);
    // Computed afresh, because the first check may have dropped sides whose lines now give way to
    // borders.
    if (const Result<Tetragon> corners = LineCorners(); corners.ok()) RejectCrowdedSides(*corners);
  }

  // A side whose neighbours run on well past it is something printed on the page.
  void RejectOvershotSides(const Tetragon& corners) {
    const int shadow = settings_.shadows.Remove_Shadows ? UnitsToPixels(settings_.shadows.Shadow_Dist, x_dpi_) : 0;
    const double allowance = static_cast<double>(settings_.camera.Phone_Camera_Margin) + shadow;
    for (const Side side : kSides) {
      const Span extent = GetSideExtent(side, boundary_.sides[side], sides_.lines[side], tolerances_[side]);
      const auto [from, to] = SideOf(corners, side);
      // The neighbour that forms the corner is dropped, not the side that runs on. With an
      // allowance of 10 and a corner at 300, points that begin at 120 overshoot by 180.
      if (Along(side, from) - extent.first > allowance) sides_.found[FirstNeighbour(side)] = false;
      if (extent.last - Along(side, to) > allowance) sides_.found[LastNeighbour(side)] = false;
    }
  }

  // Of two opposite sides that nearly meet, the one farther from its own border goes.
  void RejectCrowdedSides(const Tetragon& corners) {
    for (const Side side : kSides) {
      const auto [from, to] = SideOf(corners, side);
      if (Along(side, from) < Along(side, to) - kMinPageExtent) continue;
      // For crowded corners at 700 and 705 along a length of 1000, the distances to the borders
      // are 700 and 295, so the first neighbour goes.
      const bool first_is_farther = Along(side, from) > LengthAlong(side, image_) - Along(side, to);
      sides_.found[first_is_farther ? FirstNeighbour(side) : LastNeighbour(side)] = false;
    }
  }

  Status FitParabolas(const Tetragon& corners) {
    for (const Side side : kSides) {
      if (!sides_.found[side]) continue;
      const auto [from, to] = SideOf(corners, side);
      const auto clipped = [&](Point end) {
        // Corners may lie outside the image, where there are no points to search.
        return TruncToInt(std::clamp<double>(Along(side, end), 0, LengthAlong(side, image_)));
      };
      // The reach is 0.08 inch, or 24 pixels at 300 dpi.
      const ParabolaSearch search{{clipped(from), clipped(to)}, tolerances_[side], kParabolaReachInches * x_dpi_};
      YELM_TRY(FitSideParabola(PointsOf(side), sides_.lines[side], search, sides_.curves[side]).status());
    }
    return kOk;
  }

  // The order matters: the line corners bound the parabola search, and CompleteOutline needs the
  // final curves of the found sides to see where they meet the borders. The last corners come from
  // the curves.
  Result<std::optional<PhotographedPage>> BuildOutline() {
    const Result<Tetragon> line_corners = LineCorners();
    if (!line_corners.ok()) return kNoPage;
    if (settings_.rectify.try_parabolic_fit) YELM_TRY(FitParabolas(*line_corners));
    if (!sides_.HasAll() && !CompleteOutline(image_, settings_.camera.Phone_Camera_Margin, sides_, boundary_)) {
      return kNoPage;
    }
    const Result<Tetragon> corners = ComputeCornersFromSides(sides_.curves, image_, SideLine::kFitted);
    if (!corners.ok() || !AreCornersApart(*corners) || Diverge(Side::kLeft) || Diverge(Side::kTop)) return kNoPage;
    for (const Side side : kSides) {
      // Completed sides still count as not found. Their old points, if any, were rejected or
      // missing, so points on the new outline replace them.
      if (!sides_.found[side]) LayPointsAlong(SideOf(*corners, side), boundary_.sides[side]);
    }
    return std::optional(PhotographedPage{sides_.curves, *corners});
  }

  bool Diverge(Side side) const {
    // The b of a line is its slope, so 0.05 against 0 is an angle of about 2.9 degrees.
    const double radians = std::atan(sides_.lines[side].b) - std::atan(sides_.lines[Opposite(side)].b);
    return std::abs(radians) * kDegreesPerRadian >= settings_.rectify.side_angle_diff_thr;
  }

  void LayPointsAlong(const Segment& side, Vector<EdgePoint>& points) const {
    const int intervals = settings_.fit.min_num_lms_edges;
    points.clear();
    // Both ends are included: 4 intervals give 5 points.
    for (int i = 0; i <= intervals; ++i) {
      const Point point = side.from + (side.to - side.from) * i / intervals;
      points.push_back({point.x, point.y, kEdgeRegular});
    }
  }

  Size image_;
  int x_dpi_;
  const PageDetectSettings& settings_;
  ScanPlan& plan_;
  PageBoundary& boundary_;
  PerSide<double> tolerances_;
  CameraSides sides_;
};

}  // namespace

Result<std::optional<PhotographedPage>> FitCameraOutline(Size image, int x_dpi, const PageDetectSettings& settings,
                                                         ScanPlan& plan, PageBoundary& boundary) {
  return SideFitter(image, x_dpi, settings, plan, boundary).Run();
}

void CopyPageBoundaryLabels(const PageBoundary& source, PageBoundary& target) {
  target.step_x = source.step_x;
  target.step_y = source.step_y;
  target.fit_label = source.fit_label;
  for (const Side side : kSides) {
    // Points are paired by index, and any surplus in the longer list is left alone.
    const int count = std::min(Count(source.sides[side]), Count(target.sides[side]));
    for (int i = 0; i < count; ++i) target.sides[side][i].label = source.sides[side][i].label;
  }
}

void ComputeCropOffsets(const PageBoundary& boundary, TetragonSides& sides) {
  for (const Side side : kSides) {
    SideEquation& curve = sides[side];
    curve.c_crop = curve.c;
    const auto enclose = [&](Point point) {
      // The constant term with which the curve would pass through the point. If c is 10 and the
      // curve stands at 14 beside a point at 12, the offset is 12 - 4 = 8, and a near side moves
      // out from 10 to 8.
      const double offset = Across(side, point) - (curve.At(Along(side, point)) - curve.c);
      curve.c_crop = IsNearSide(side) ? std::min(curve.c_crop, offset) : std::max(curve.c_crop, offset);
    };
    // Points of the neighbouring sides count as well, since near a corner they can lie outside
    // this side's curve.
    for (const Side list : {side, FirstNeighbour(side), LastNeighbour(side)}) {
      for (const EdgePoint& point : boundary.sides[list]) {
        if (point.label >= 0) enclose(PositionOf(point));
      }
    }
    for (const Point vertex : boundary.vertices) enclose(vertex);
  }
}

}  // namespace yelm
