#pragma once

#include "pagedetect/background/background_stats.h"
#include "pagedetect/sheet_face.h"

namespace yelm {

// Finds the page in a grey or colour image by scanning ever more densely until its edge points make a rectangle. With
// `do_rectangularization_detection` they are first fitted side by side and, unless their corners are right angles,
// mapped onto an upright page. The settings' lengths are pixels. `detected.page.found` tells whether there is a page.
Status FindPageEdgesColorGray(ImageView image, const PageDetectSettings& settings, const BackgroundColourStats& backing,
                              PageDetectResults& results, DetectedPage& detected);

}  // namespace yelm
