/*
 * Builds a detected page from geometry in the settings instead of from image edges. The corners or
 * sides are first adopted, which checks them and fills the boundary and both outlines. If asked,
 * the corner angles are then examined, and a page too far from right angles gets a map to target
 * corners and has its boundary mapped with it. The deskew rectangle is fitted last, because its
 * slope and corners depend on whether that map was made.
 */
#include "pagedetect/outline/external_geometry.h"

#include <cmath>

#include "pagedetect/outline/outline_shape.h"
#include "pagedetect/side_frame.h"
#include "pagegeom/outline/outline_operations.h"
#include "pagegeom/outline/rotated_rect.h"
#include "pagegeom/rectify/corner_angles.h"

namespace yelm {
namespace {

constexpr int kSupportOfGivenOutline = 999;

// The corners are checked before anything is written, so a refusal here leaves `detected` as it
// was. With no separate crop lines given, both outlines are the same.
Result<PhotographedPage> AdoptCorners(const Tetragon& corners, DetectedPage& detected) {
  if (!AreCornersApart(corners)) return kBadOutline;
  SetStraightPageBoundarySides(corners, detected.boundary);
  detected.outline.first = detected.outline.second = corners;
  return PhotographedPage{ComputeSidesFromCorners(corners), corners};
}

// The sides yield two sets of corners, from the fitted lines and from the crop lines, and both
// must pass as a page. The crop corners become the boundary's ends, while the fitted corners go on
// as the page's own.
Result<PhotographedPage> AdoptSides(const TetragonSides& sides, Size image, int intervals, DetectedPage& detected) {
  const Result<Tetragon> crop = ComputeCornersFromSides(sides, image, SideLine::kCrop);
  const Result<Tetragon> corners = ComputeCornersFromSides(sides, image, SideLine::kFitted);
  if (!crop.ok() || !corners.ok() || !AreCornersApart(*crop) || !AreCornersApart(*corners)) return kBadOutline;
  detected.outline.first = *corners;
  detected.outline.second = *crop;

  // Each list runs from one crop corner along the side itself to the other.
  SetStraightPageBoundarySides(*crop, detected.boundary);
  // Adds `intervals` - 1 evenly spaced points to each side. With 4 intervals and a side running
  // from 100 to 500, they lie at 200, 300 and 400. The position across comes from the side's own
  // curve, so a bent side keeps its bend. Inserting before the last element keeps the far crop
  // corner at the end of the list.
  for (const Side side : kSides) {
    Vector<EdgePoint>& points = detected.boundary.sides[side];
    const auto [from, to] = SideOf(*corners, side);
    for (int i = 1; i < intervals; ++i) {
      EdgePoint point{.label = kEdgeRegular};
      Along(side, point) = Along(side, from) + i * (Along(side, to) - Along(side, from)) / intervals;
      Across(side, point) = sides[side].At(Along(side, point));
      if (!IsWithinReach(PositionOf(point))) return kBadOutline;
      points.insert(points.end() - 1, point);
    }
  }
  return PhotographedPage{sides, *corners};
}

Status ExamineRectangularity(const PageDetectSettings& settings, const PhotographedPage& page,
                             PageDetectResults& results, DetectedPage& detected) {
  results.rect_dev_attempted = true;
  results.rect_dev_90_error = GetMaxCornerAngleDeviation(page.corners);
  // Within the threshold no rectification is set, which the caller takes as a sign to go on with
  // the page's own corners.
  if (results.rect_dev_90_error <= settings.rectify.rectangularization_angle_thr) return kOk;

  const Result<RectificationTarget> target = TargetForPage(settings, ExpectedAspect(settings.document), page.corners);
  if (!target.ok() || !AreCornersApart(target->target_corners)) return kBadOutline;
  const RectificationMode mode{.curvature = HasCurvedSide(page.sides), .perspective = true};
  YELM_ASSIGN(const PhotoToUprightMap map, BuildPhotoToUprightMap(mode, page, target->target_corners));
  // The boundary has to be handed over here, while its points are still in the photo's
  // coordinates, since the return below moves them.
  detected.rectification = {map, *target, detected.boundary};
  results.rect_dev_detected = true;
  return MapPageBoundaryPoints(map, detected.boundary);
}

}  // namespace

Status FindPageFromExternalGeometry(Size image, const PageDetectSettings& settings, PageDetectResults& results,
                                    DetectedPage& detected) {
  const ExternalGeometrySettings& given = settings.external;
  if (!given.use_external_page_corners && !given.use_external_tetragon_sides) return kBadOutline;
  // Corners take precedence when both kinds are given.
  YELM_ASSIGN(const PhotographedPage page,
              given.use_external_page_corners
                  ? AdoptCorners(given.corners, detected)
                  : AdoptSides(given.sides, image, settings.fit.min_num_lms_edges, detected));
  results.sides = page.sides;
  if (settings.rectify.do_rectangularization_detection)
    YELM_TRY(ExamineRectangularity(settings, page, results, detected));

  const Tetragon& corners = detected.rectification ? detected.rectification->target.target_corners : page.corners;
  // After rectification the original sides no longer describe the page, so the slope is taken from
  // the target's top side.
  const double slope = detected.rectification ? ComputeSidesFromCorners(corners).top.b : MeanSideSlope(page.sides);
  RotatedRect& rect = results.deskew;
  rect.MaxIndex = kEdgeRegular;
  rect.Support = kSupportOfGivenOutline;
  rect.Confidence = 100;
  rect.Angle = settings.auto_deskew ? std::atan(slope) * kDegreesPerRadian : 0;
  detected.page = {true, corners,
                   FitRotatedRectToSides(settings.skew.passthrough_angle, image, detected.boundary, nullptr, rect)};
  return kOk;
}

}  // namespace yelm
