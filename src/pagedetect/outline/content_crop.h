#pragma once

#include "records/page_boundary.h"
#include "records/page_detect_results.h"
#include "records/page_detect_settings.h"

namespace yelm {

// Trims `rect` to the boundary's points, and then gives it the size of the first of `fit_to_page` nominal pages that it
// matches within the settings' margins, which are inches. Detection itself does not crop this way.
void CropToContent(const InertPageSettings& settings, ImageView image, const PageBoundary& boundary, RotatedRect& rect);

}  // namespace yelm
