// Moves single points between a photographed page, whose sides may bow, and its upright image.
#pragma once

#include "imaging/geometry/tetragon_sides.h"
#include "pagegeom/maps/homography.h"
#include "records/page_boundary.h"

namespace yelm {

// Where a point lies between opposite sides, measured along its own row and column: 1 on the left or top side, 0 on
// the right or bottom one.
struct SideFractions {
  double leftness = 0;
  double topness = 0;
};

// kDegenerate where opposite sides meet.
Result<SideFractions> GetPointFractionsBetweenSides(const TetragonSides& sides, Point point);
Result<SideFractions> GetPointFractionsInTetragon(const Tetragon& corners, Point point);

// In the parallelogram that the top and left sides span.
Point InterpolateTetragonPoint(const Tetragon& corners, SideFractions fractions);
// Where the blend of the left and right sides meets that of the top and bottom sides.
Result<Point> IntersectInterpolatedSides(const Tetragon& corners, SideFractions fractions);
Result<Point> IntersectInterpolatedCurves(const TetragonSides& sides, SideFractions fractions, Size image, Point guess);

// Which distortions a rectification takes out.
struct RectificationMode {
  bool curvature = false;
  bool perspective = false;
};

struct PhotographedPage {
  TetragonSides sides;
  Tetragon corners{};
};

struct PhotoToUprightMap {
  RectificationMode mode;
  PhotographedPage page;
  Tetragon target{};
  Homography homography{};
};

Result<PhotoToUprightMap> BuildPhotoToUprightMap(RectificationMode mode, const PhotographedPage& page,
                                                 const Tetragon& target);
Result<Point> MapPointThroughSides(const PhotoToUprightMap& map, Point point);
// After a failure some of the points have moved.
Status MapPageBoundaryPoints(const PhotoToUprightMap& map, PageBoundary& boundary);

struct UprightToPhotoMap {
  Homography homography{};  // onto the page with its sides taken as straight
  bool curved = false;
  TetragonSides straight_sides;  // the rest is for a curved page only
  TetragonSides curved_sides;
  Size photo;
};

Result<Point> MapPointThroughHomographyAndCurves(const UprightToPhotoMap& map, Point point);
// Bends the points of a boundary with straight sides so that they follow curved ones.
Status BendPageBoundaryPoints(const PhotographedPage& page, Size photo, PageBoundary& boundary);

}  // namespace yelm
