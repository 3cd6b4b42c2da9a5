#pragma once

#include <algorithm>

#include "records/binarize_settings.h"

namespace yelm {

constexpr int ContrastToEdgeLevel(int contrast) {
  contrast = std::clamp(contrast, 0, 255);
  if (contrast <= 64) return 255 - 7 * contrast / 2;
  return contrast <= 128 ? 31 - (contrast - 64) / 4 : 15 - (contrast - 128) / 8;
}

constexpr int EdgeLevelToGradientThreshold(int level) {
  level = std::clamp(level, 0, 255);
  if (level <= 20) return (81910 - 3195 * level) / 20;
  return level <= 128 ? (104254 - 350 * level) / 108 : (140313 - 550 * level) / 127;
}

// How strong an edge must be. Its two scales, both from 0 to 255, run in opposite directions.
struct EdgeSensitivity {
  enum class Scale {
    kContrast,   // the grey levels by which print stands out: higher for a noisier page
    kEdgeLevel,  // the host's control: higher finds more edges
  };
  int value = kAutomaticThreshold;
  Scale scale = Scale::kContrast;

  constexpr bool is_fixed() const { return value >= 0 && value <= 255; }
  constexpr int gradient_threshold() const {
    return EdgeLevelToGradientThreshold(scale == Scale::kContrast ? ContrastToEdgeLevel(value) : value);
  }
};

}  // namespace yelm
