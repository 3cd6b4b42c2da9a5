#pragma once

#include "pagedetect/sheet_face.h"

namespace yelm {

// Turns the corners or, without them, the sides in the settings into everything that a search for the page's edges
// would have left. kBadOutline when they do not describe a page.
Status FindPageFromExternalGeometry(Size image, const PageDetectSettings& settings, PageDetectResults& results,
                                    DetectedPage& detected);

}  // namespace yelm
