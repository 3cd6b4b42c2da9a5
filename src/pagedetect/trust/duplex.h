// Makes the detections on the two faces of a sheet agree.
#pragma once

#include "records/page_boundary.h"
#include "records/page_detect_results.h"
#include "records/page_detect_settings.h"

namespace yelm {

struct DuplexFace {
  ImageView image;  // only its size and resolution are read
  bool black_background;
  PageBoundary& boundary;
  RotatedRect& rect;
  bool& whole_image_fallback;
  CornerSetPair& page;
  CornerSetPair& outline;
};

// What became different in a face's rectangle.
struct RectChanges {
  bool angle = false;
  bool height = false;
  bool width = false;
  bool shift_x = false;
  bool shift_y = false;
};

struct FaceChanges {
  RectChanges rect;
  bool carried_over = false;  // its outline is now the other face's
};

struct DuplexChanges {
  FaceChanges front;
  FaceChanges back;
};

// A face that alone is trusted is mirrored onto the other. Otherwise a clearly weaker face takes the other's angle,
// and the faces share their points on each side where their crops disagree. Takes the front's settings, in units.
DuplexChanges ReconcileDuplexSides(const PageDetectSettings& settings, const DuplexFace& front, const DuplexFace& back);

}  // namespace yelm
