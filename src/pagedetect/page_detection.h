// The entry of the page detection engine.
#pragma once

#include "pagedetect/sheet_face.h"
#include "records/orientation.h"

namespace yelm {

// Finds the page on the front and, unless it is null, on the back, makes the two agree, and completes each face's
// results. After a failure they are partly written. Without `shape`, a photo's resolution is left alone.
Status RunPageDetection(const CharacterShapeSettings* shape, SheetFace& front, SheetFace* back = nullptr);

// The step at which a grid `margin` pixels inside the page has about `count` points.
int ComputePageSampleStep(const Tetragon& page, int margin, int count);

}  // namespace yelm
