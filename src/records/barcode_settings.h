#pragma once

#include <array>

#include "core/attribute_store.h"
#include "records/barcodes.h"

namespace yelm {

struct BarcodeTypeSettings {
  bool enabled = false;
  double min_width = 0;  // inches
  double max_width = 0;
  double min_height = 0;
  double max_height = 0;
  int min_length = 0;  // characters
  int max_length = 0;
};

// For tracing the outline of a symbol that the linear engine has read. Distances are pixels.
struct BarcodeOutlineSettings {
  int step_out_distance = 5;
  int bars_to_check = 8;
  int min_middle_distance = 20;
  int search_distance = 10;
  int min_rectangle_confidence = 15;
  int min_rectangle_support = 8;
  int bar_tube = 5;
};

struct PatchCodeSettings {
  int step = 8;
  int min_count = 5;
  int width_margin = 10;
  int thick_width = 200;
  int thin_width = 80;
  int dead_zone = 250;
  int allowed_distance = 3750;
};

struct BarcodeSettings {
  bool linear_engine = true;   // else the built-in engine reads all but the patch codes
  int search_directions = 15;  // BarcodeOrientation bits
  int ratio_2_to_1 = 0;
  int per_page_max = 20;
  int per_line_max = 10;
  int quality = 0;
  int qualifiers = 0;
  int threshold_count = 1;
  bool sharpen = false;
  int max_sharpen_dpi = 500;
  BarcodeOutlineSettings outline;
  PatchCodeSettings patch;
  std::array<BarcodeTypeSettings, kBarcodeTypeCount> types;  // by BarcodeTypeIndex

  // Bit n is set when type n is enabled.
  int symbology_mask() const;
};

namespace CBarcode {

Result<BarcodeSettings> YRM_LoadSettings(const AttributeStore& store);

}  // namespace CBarcode
}  // namespace yelm
