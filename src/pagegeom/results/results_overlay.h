#pragma once

#include "pagegeom/results/geometric_results.h"

namespace yelm {

// For debugging: a colour copy of the image with everything that was found on it outlined.
Image DrawAllResults(ImageView image, const GeometricResults& results);

}  // namespace yelm
