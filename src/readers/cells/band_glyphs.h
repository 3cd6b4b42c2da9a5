// The components of an upright band that are whole characters, and the lines they stand between.
#pragma once

#include "pagegeom/fits/robust_fit.h"
#include "readers/line/line_band.h"

namespace yelm {

struct BandGlyphs {
  Vector<Rect> boxes;  // by their right edges
  RobustLine top;
  RobustLine bottom;
  int median_height = 0;
};

// kDegenerate when there are fewer than `min_count`, or they do not make a level line.
Result<BandGlyphs> FindBandGlyphs(const UprightBand& band, int slot, int min_count);

inline constexpr double kSureMargin = 0.9;  // a lead that only a well-formed character gets

}  // namespace yelm
