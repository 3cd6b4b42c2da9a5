// A dirty sensor element draws a thin vertical line down the whole scan, which must not be taken for a page edge.
#pragma once

#include "pagedetect/background/background_stats.h"
#include "records/page_boundary.h"

namespace yelm {

// For a grey or colour image, by a band of rows just inside the top and the bottom margin. The offsets are pixels.
StreakColumns FindStreakColumns(ImageView image, const PageDetectSettings& settings,
                                const BackgroundColourStats& background);

// For a bitonal image, by the columns in which a hairline stands out from the backing in more than `percent` of the
// rows.
StreakColumns FindHairlineColumns(ImageView image, bool white_backing, int percent);

}  // namespace yelm
