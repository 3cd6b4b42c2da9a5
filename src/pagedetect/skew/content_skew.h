// The skew of a page's content: the angle at which its text lines and rules line up best.
#pragma once

#include "core/image.h"
#include "records/page_detect_results.h"

namespace yelm {

// Writes `rect.AltAngle`, searched within 20 degrees of the page's top side, and `rect.alt_angle_confidence`. A page
// with too little on it gets the angle of that side and a confidence of 0.
void EstimateSkewByProjection(ImageView image, int thr_alt_edge, const Tetragon& page, RotatedRect& rect);

}  // namespace yelm
