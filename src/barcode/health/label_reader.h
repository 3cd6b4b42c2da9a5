// A Code 39 reader for the labels of the health target alone: level, clean, with wide elements three times the narrow.
#pragma once

#include "barcode/health/health_settings.h"

namespace yelm {

struct LabelSearch {
  Span rows;
  ByteSpan thresholds;       // at each of which a grey or colour row is read
  bool upside_down = false;  // from the last row up, and backwards too
};

struct HealthLabel {
  bool found = false;     // read as often as the settings require
  String text;            // with start and stop
  uint8_t threshold = 0;  // of the last reading
  Span rows;              // in which it was read
  double mean_width = 0;  // pixels
};

// Only the three texts of the settings count.
HealthLabel ReadHealthTargetLabel(const HealthSettings& settings, ImageView image, const LabelSearch& search);

}  // namespace yelm
