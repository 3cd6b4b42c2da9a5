// Punch holes are where a dark backing shows through the paper near its edges.
#pragma once

#include "cleanup/holes/detection/hole_settings.h"
#include "records/holes.h"
#include "records/page_detect_results.h"

namespace yelm {

Result<HolesInfo> DetectPunchHoles(const HoleDetectSettings& settings, ImageView image, Tetragon page,
                                   ScannerBkgInfo backing);

}  // namespace yelm
