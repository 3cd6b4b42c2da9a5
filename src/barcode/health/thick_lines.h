#pragma once

#include <array>

#include "barcode/health/health_settings.h"

namespace yelm {

struct ThickLines {
  int width = 0;  // pixels; 0 when they were not found
  // The upper and the lower edge of one line, then of the other: their row in each column where they were seen.
  std::array<Vector<PixelPoint>, 4> edges;
};

// The two lines rise to the right on a landscape target and fall on a portrait one.
Result<ThickLines> FindHealthTargetLines(const HealthSettings& settings, ImageView image, uint8_t threshold,
                                         bool portrait);

}  // namespace yelm
