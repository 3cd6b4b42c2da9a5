// Finds the page in a bitonal image: white paper on a black backing, or the black marks of its edges on a white one.
#pragma once

#include "records/page_boundary.h"
#include "records/page_detect_results.h"
#include "records/page_detect_settings.h"

namespace yelm {

// With the settings' offsets and `thr_crop_crop` in pixels and a boundary allocated for this image. A `background` of
// 0 is black, any other white. `page.second` comes in as the image's corners.
void FindPageEdgesBitonal(ImageView image, const PageDetectSettings& settings, int background, RotatedRect& rect,
                          CornerSetPair& page, PageBoundary& boundary);

}  // namespace yelm
