// The adapters behind the image-file layer, and what they share.
#pragma once

#include "imagefiles/byte_stream.h"
#include "imagefiles/image_file.h"
#include "imagefiles/tags/metadata_text.h"

namespace yelm {

// A page being read, and what its file says beside the pixels.
struct Decoding {
  ByteStream& stream;
  PixelFormat color_format;
  MessageBuffer messages;
  MetadataText& metadata;
  std::optional<int> orientation = std::nullopt;  // as EXIF and TIFF number it
};

Result<Image> ReadBmp(Decoding& decoding);
Result<Image> ReadPnm(Decoding& decoding);
Result<Image> ReadJpeg(Decoding& decoding);
Result<Image> ReadPng(Decoding& decoding);
// The page must be one of `directories`, which are those of IfdReader::Pages.
Result<Image> ReadTiff(Decoding& decoding, std::span<const uint32_t> directories, int page);

inline constexpr std::string_view kJfifStart("\xFF\xD8\xFF\xE0\0\x10JFIF", 10);
// Whether a JPEG file has the size of an image, and is grey or three-colour like it.
bool JpegHoldsLayoutOf(ByteSpan file, ImageView image);

enum class BmpFlavor { kPlain, kDump };
enum class Chroma { kSubsampled, kFull };

void WriteBmp(ByteStream& stream, ImageView image, BmpFlavor flavor);
void WritePnm(ByteStream& stream, ImageView image);
// With kBadMetadata the image is complete, but has no tags.
Status WriteJpeg(ByteStream& stream, ImageView image, const WriteOptions& options, Chroma chroma);
Status WritePng(ByteStream& stream, ImageView image, MessageBuffer messages, bool with_resolution);
// Adds a page to the file in the stream, or starts one.
Status WriteTiff(ByteStream& stream, ImageView image, const WriteOptions& options);

// The size that a header claims, unless no file of this length could fill it. A few damaged bytes must not cost
// gigabytes and minutes.
std::optional<Size> PlausibleSize(int64_t width, int64_t height, PixelFormat format, int64_t file_bytes);

// Copies three bytes of each pixel to pixels of `target_step` bytes, whose fourth byte, if any, becomes opaque.
enum class ChannelOrder { kKept, kReversed };
void CopyColorRow(const uint8_t* source, int source_step, uint8_t* target, int target_step, int width,
                  ChannelOrder order);
void CopyComplemented(const uint8_t* source, uint8_t* target, int bytes);

inline constexpr double kCentimetresPerInch = 2.54;

}  // namespace yelm
