// Takes points of the processed page back into the caller's image. Whatever happened between the two is told by the
// page's corners in both.
#pragma once

#include "pagegeom/maps/point_maps.h"
#include "records/page_detect_results.h"

namespace yelm {

struct InputCoordinateMap {
  bool active = false;  // else every point maps onto itself
  Turn orientation = Turn::kNone;
  Size size;
  UprightToPhotoMap to_input;
};

// What became of a page after its detection.
struct PageHistory {
  Size input_size;
  Size size;
  Turn orientation = Turn::kNone;
  bool rectangularize_curvature = true;
};

// Detection works on what is left after filler bands and the surroundings of a text snippet are cut away. This moves
// `lms`, `crop` and `sides` from there into the caller's image.
void ShiftOutlineToInputImage(PageDetectResults& results);

// For results that have been through ShiftOutlineToInputImage.
Result<InputCoordinateMap> BuildInputCoordinateMap(const PageDetectResults& results, const PageHistory& history);
Result<Point> MapPointToInputImage(const InputCoordinateMap& map, Point point);
// A barcode's direction code, 1 to 4, as it was before the page was turned.
int AddQuarterTurnsToOrientation(const InputCoordinateMap& map, int direction_code);

}  // namespace yelm
