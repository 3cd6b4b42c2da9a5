// Telling hand print from machine print, mark by mark.
#pragma once

#include "core/image.h"
#include "records/text_lines.h"

namespace yelm {

inline constexpr uint8_t kHandPrintLabel = 12;
inline constexpr uint8_t kSignatureLabel = 16;

// Sizes are pixels.
struct MpHpSettings {
  bool detect_signatures = false;
  int variants = 4;        // views of a mark whose scores are averaged
  int min_confidence = 0;  // hundredths by which one score must lead
  int complex_transitions = 6;
  int simple_transitions = 3;
  int min_size = 10;
  int max_fill = 90;  // percent of a mark's box
  int min_fill = 1;
  int max_region_density = 32;  // percent
  int page_ratio = 2;           // a mark spans at most the page's longer side divided by this
  int max_region_marks = 1000;
  int max_tiny_marks = 10000;  // with this many, they are noise and get no record
  int min_pixels = 20;
  int angle_deviation = 0;  // degrees by which a thin stroke must avoid the diagonals
  double max_elongation = 5.0;
  double axis_ratio_to_allow = 2e-06;
  double axis_ratio_to_reject = 2e-06;
  int network_mask = 1;
  Rect region_of_interest{0, 0, 100, 100};  // percent of the page
};

// Adds a line for each region of hand print on a bitonal page, and labels its pixels in the index image.
Status ClassifyPrintType(const MpHpSettings& settings, ImageView page, TextLineList& lines,
                         MutableImageView index_image);

}  // namespace yelm
