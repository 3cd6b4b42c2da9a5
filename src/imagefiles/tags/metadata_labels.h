#pragma once

#include <climits>
#include <span>
#include <string_view>

#include "core/geometry.h"
#include "imagefiles/tags/ifd.h"

namespace yelm {

enum class TagDirectory { kMain, kExif, kGps };

inline constexpr Span kAnyCount{0, INT_MAX};
inline constexpr Span kNeverWritten{};

struct MetadataLabel {
  std::string_view label;
  TagDirectory directory;
  uint16_t tag;
  FieldType type;
  Span count;  // of the values that the tag may be written with
};

// The tags that a metadata text carries, rising within each directory. No tag number occurs twice.
std::span<const MetadataLabel> MetadataLabelTable();

}  // namespace yelm
