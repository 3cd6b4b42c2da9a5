// A BRAQ document describes one recognised page in XML: its words as elements and its labelled lines as fields.
#pragma once

#include <string_view>

#include "core/geometry.h"
#include "core/status.h"

namespace yelm {

struct BRAQSource {
  std::string_view image_path;
  Size image_size;
  std::string_view text_lines_json;
  bool machine_print = false;  // which lines take part
  bool hand_print = false;
};

// All three answer kBadText for a malformed report, or a text that escaping makes too long.

// `size` is the capacity on entry and the length on return. With kBufferTooSmall the buffer has the pieces that fit.
Status WriteBRAQToBuffer(const BRAQSource& source, char* buffer, int& size);
Status WriteBRAQToFile(const BRAQSource& source, const char* path);
// Into the file that has the image's name with the extension ".braq".
Status WriteBRAQBesideImage(const BRAQSource& source);

}  // namespace yelm
