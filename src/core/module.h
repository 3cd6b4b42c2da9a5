// What all processing modules share: timing, the enable test, the done flag and the mapping of failures.
#pragma once

#include <string_view>

#include "core/attribute_store.h"
#include "core/settings_reader.h"
#include "core/status.h"

namespace yelm {

// The face of the sheet that a module is called for.
struct ModulePage {
  AttributeStore& store;
  Face face;
  Bag side_bag;
  Bag image_bag;
  Image& image;  // the stored page image; replace it with store.SetPageImage
};

struct Module {
  const char* timing_name;
  bool (*enabled)(const AttributeStore& store);
  // Its failures are in the caller's numbering, unless made with ModuleCode.
  Status (*process)(ModulePage& page);
  // Set to 1 in the image bag after `process` succeeded, unless empty.
  std::string_view done_key = {};
  bool opens_timing_log = false;
};

// Runs a module on the current face. The result is in the caller's numbering.
Status RunModule(AttributeStore& store, const Module& module);

inline constexpr std::string_view kTimingBufferKey = "CNORIK.YRM_Timing_Buffer.Buffer";  // holds a String

}  // namespace yelm
