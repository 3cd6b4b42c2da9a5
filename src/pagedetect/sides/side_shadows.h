// A scanner's lamp throws a shadow beside the paper, at whose outer border the edge search stops.
#pragma once

#include "pagedetect/background/background_stats.h"
#include "records/page_boundary.h"

namespace yelm {

// Moves the points of the sides that the settings name inwards, to where the colour changes most. The offsets are
// pixels. A bitonal image is left alone.
void RemoveSideShadows(const PageDetectSettings& settings, ImageView image, const BackgroundColourStats& background,
                       const Tetragon& page, PageBoundary& boundary);

}  // namespace yelm
