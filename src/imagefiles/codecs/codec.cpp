/*
 * Refuses image sizes that a file's length makes implausible, before a reader allocates pixels for
 * them, and copies rows between pixel layouts.
 */
#include "imagefiles/codecs/codec.h"

namespace yelm {

std::optional<Size> PlausibleSize(int64_t width, int64_t height, PixelFormat format, int64_t file_bytes) {
  constexpr int kLongestSide = 1'000'000;
  constexpr int64_t kAlwaysBelievedBytes = 256 << 20;
  constexpr int kBestCompression = 4096;
  if (width < 1 || height < 1 || width > kLongestSide || height > kLongestSide) return std::nullopt;
  const int64_t bytes = height * (format == PixelFormat::kBitonal ? (width + 7) / 8 : width * ChannelsOf(format));
  // Up to 256 MiB is accepted at any file length. Beyond that, 1 GiB of pixels needs a file of at
  // least 262,144 bytes.
  if (bytes > kAlwaysBelievedBytes && bytes / kBestCompression > file_bytes) return std::nullopt;
  return Size{static_cast<int>(width), static_cast<int>(height)};
}

void CopyColorRow(const uint8_t* source, int source_step, uint8_t* target, int target_step, int width,
                  ChannelOrder order) {
  // For kReversed the outer two bytes trade places, 2 to 0 and 0 to 2, while the middle one stays.
  const int first = order == ChannelOrder::kKept ? 0 : 2;
  for (int x = 0; x < width; ++x, source += source_step, target += target_step) {
    target[0] = source[first];
    target[1] = source[1];
    target[2] = source[2 - first];
    if (target_step == 4) target[3] = kOpaque;
  }
}

void CopyComplemented(const uint8_t* source, uint8_t* target, int bytes) {
  for (int i = 0; i < bytes; ++i) target[i] = static_cast<uint8_t>(~source[i]);
}

}  // namespace yelm
