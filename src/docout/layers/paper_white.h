#pragma once

#include "core/image.h"

namespace yelm {

// Scales each channel of a grey or colour image so that the brightest neutral colour that covers a square inch becomes
// white. Without such a colour nothing changes.
void BalancePaperWhite(MutableImageView image);

}  // namespace yelm
