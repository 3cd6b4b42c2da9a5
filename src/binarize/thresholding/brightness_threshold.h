#pragma once

#include "binarize/thresholding/measured_area.h"
#include "records/binarize_settings.h"

namespace yelm {

// Away from edges, the levels below these are black.
struct BrightnessThresholds {
  int text = 0;
  int pictures = 0;
};

// Seeks a valley among the levels of the flat pixels that keeps those beside the light side of an edge white, and
// those beside the dark side black.
BrightnessThresholds ChooseBrightnessThresholds(const BinarizeSettings& settings, ImageView gray, ImageView decisions,
                                                const MeasuredArea& area);

}  // namespace yelm
