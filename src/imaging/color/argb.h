// To and from the pixels that callers' windowing systems use: alpha, red, green, blue in memory.
#pragma once

#include <optional>

#include "core/image.h"

namespace yelm {

// kInvalidParameter unless the pixels have four bytes.
Result<Image> ConvertArgbToBgr(ImageView argb);
// Also averages blocks of 1 to 4 pixels a side. The resolution stays as it was.
Result<Image> ConvertArgbToBgrReduced(ImageView argb, int factor);
// From any format. Without an alpha, that byte repeats a grey level, and is opaque for colour.
Image ConvertBgrToArgb(ImageView image, std::optional<uint8_t> alpha);

}  // namespace yelm
