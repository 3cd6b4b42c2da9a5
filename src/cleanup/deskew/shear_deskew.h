// Straightening without resampling: one shear along the rows, then one along the columns.
#pragma once

#include "records/page_detect_results.h"

namespace yelm {

// `output` has the page's format and the size of `rect`, and keeps its pixels where the shears bring none.
// kBadSize: the angle is too near a right angle.
Status DeskewByShears(ImageView page, const RotatedRect& rect, const Tetragon& use_page, MutableImageView output);

}  // namespace yelm
