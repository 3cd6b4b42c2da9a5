// A small PNG writer, for the opacity masks of XPS pages.
#pragma once

#include "core/containers.h"
#include "core/image.h"

namespace yelm {

// In a mask, which must be bitonal, white is transparent.
enum class PngUse { kPicture, kMask };

Result<Bytes> EncodePng(ImageView image, PngUse use);
// `length` receives the whole length, also when the answer is that it did not fit.
Status EncodePngToMemory(ImageView image, std::span<uint8_t> buffer, int& length);
Status EncodePngToFile(ImageView image, const char* path);

}  // namespace yelm
