// Finds the page on one face of a sheet.
#pragma once

#include "pagedetect/sheet_face.h"
#include "records/orientation.h"

namespace yelm {

struct FaceDetectionOptions {
  bool search = true;                             // false when the other face's outline is going to be taken over
  const CharacterShapeSettings* shape = nullptr;  // without it, a photo's resolution is left alone
  ImageView edge_map;                             // one that has been computed already
};

// Not finding a page is no failure: the answer then describes the whole image. Of the results' corner sets this writes
// only `lms_current` and `roi`.
Result<DetectedPage> DetectPageInImage(SheetFace& face, const FaceDetectionOptions& options = {});

// An upright page that fills the image, with no confidence in it.
void SetWholeImageDetection(Size image, RotatedRect& rect, DetectedPage& detected);

}  // namespace yelm
