/*
 * Carries points and barcode direction codes of the processed page back to the caller's image.
 * ShiftOutlineToInputImage has to run first, because BuildInputCoordinateMap fits its homography
 * to `lms` as it stands there. A point is turned back by quarter turns, then sent through that
 * homography, and for a curved page moved onto the curved sides.
 */
#include "pagegeom/maps/input_coordinate_map.h"

#include "imaging/geometry/tetragon.h"
#include "imaging/turning/point_turns.h"
#include "pagegeom/maps/move_points.h"

namespace yelm {
namespace {

Point TurnedBack(const InputCoordinateMap& map, Point point) {
  return MapPointQuarterTurn(point, Inverse(map.orientation), map.size);
}

}  // namespace

void ShiftOutlineToInputImage(PageDetectResults& results) {
  Point cut = ToPoint(results.snippet_offset);
  // The two cuts add up: a snippet at (10, 20) with a band at left 5, top 3 shifts by (15, 23).
  if (results.Found_Bands) cut = cut + ToPoint({results.Found_Band.left, results.Found_Band.top});
  OffsetTetragon(results.lms, cut.x, cut.y);
  OffsetTetragon(results.crop, cut.x, cut.y);
  ShiftTetragonSides(results.sides, cut.x, cut.y);
}

Result<InputCoordinateMap> BuildInputCoordinateMap(const PageDetectResults& results, const PageHistory& history) {
  InputCoordinateMap map{.active = true, .orientation = history.orientation, .size = history.size};
  Tetragon corners = results.lms_current;
  MovePoints(corners, [&](Point corner) { return TurnedBack(map, corner); });
  YELM_ASSIGN(const Homography homography, ComputeHomographyFromCorners({.from = corners, .to = results.lms}));
  // From here on `corners` lie in the caller's image, as the straight sides built from them below
  // must.
  YELM_TRY(TryMovePoints(corners, [&](Point corner) { return MapPointByHomography(homography, corner); }));
  map.to_input = {homography, history.rectangularize_curvature && results.rect_dev_corrected,
                  ComputeSidesFromCorners(corners), results.sides, history.input_size};
  return map;
}

Result<Point> MapPointToInputImage(const InputCoordinateMap& map, Point point) {
  return map.active ? MapPointThroughHomographyAndCurves(map.to_input, TurnedBack(map, point)) : point;
}

int AddQuarterTurnsToOrientation(const InputCoordinateMap& map, int direction_code) {
  if (!map.active || map.orientation == Turn::kNone) return direction_code;
  // On a turned page a code outside 1 to 4 counts as 4; a turn of value 1 makes that (4 - 1 + 1) %
  // 4 + 1 = 1.
  if (direction_code < 1 || direction_code > 4) direction_code = 4;
  return (direction_code - 1 + static_cast<int>(map.orientation)) % 4 + 1;
}

}  // namespace yelm
