#pragma once

#include "core/attribute_store.h"

namespace yelm {

// In which form a page is delivered. A settings file can store other numbers too.
enum class ColorFormat { kColor = 1, kGray = 2, kBitonal = 3 };

inline constexpr std::string_view kOutputColorFormatKey = "output_image_color_format";

inline ColorFormat GetOutputColorFormat(const AttributeStore& store, Bag bag) {
  const std::optional<int> code = store.GetIntAttribute(bag, kOutputColorFormatKey);
  return code ? static_cast<ColorFormat>(*code) : ColorFormat::kBitonal;
}

}  // namespace yelm
