// The size that a page is scaled to, judged before anything is allocated for it.
#pragma once

#include "core/image.h"
#include "core/status.h"

namespace yelm {

// kBadSize when scaling `size` by the factors would give a side longer than an image may have, or factors that are
// no numbers. A scaling may aim one pixel beyond its target and cut that pixel off, so one more is let through.
inline Status CheckScaledSize(Size size, double x_factor, double y_factor) {
  const auto fits = [](int length, double factor) { return length * factor <= kMaxImageSide + 1.0; };
  return fits(size.width, x_factor) && fits(size.height, y_factor) ? kOk : kBadSize;
}

}  // namespace yelm
