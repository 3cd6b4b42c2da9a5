/*
 * Writes an image as a PNG: the rows are compressed as one stream, which is then cut into data
 * chunks behind the header chunks. Bitonal images become palette images with one bit per pixel, so
 * that a mask differs from a picture by just one more chunk. The functions for memory and files
 * encode in full before they deliver.
 */
#include "docout/xps/png_encoder.h"

#include "core/arithmetic.h"
#include "docout/deflate.h"
#include "imagefiles/codecs/codec.h"

namespace yelm {
namespace {

constexpr size_t kLongestDataChunk = 8192;
constexpr int kGrayType = 0;
constexpr int kColorType = 2;
constexpr int kPaletteType = 3;
constexpr int kPerMetre = 1;
constexpr uint8_t kBlackAndWhite[] = {kBlack, kBlack, kBlack, kWhite, kWhite, kWhite};
// One alpha for each palette entry: bit 0, black, covers and bit 1, white, does not.
constexpr uint8_t kOnlyBlackCovers[] = {kOpaque, 0};

FieldWriter Fields() { return FieldWriter(ByteOrder::kBigEndian); }

void AppendChunk(FieldWriter& file, std::string_view type, ByteSpan data) {
  const Bytes checked = Fields().Append(AsBytes(type)).Append(data).bytes();
  // The length counts the data alone, while the checksum covers the type as well; an empty IEND
  // thus has length 0 and a checksum over four bytes.
  file.U32(data.size()).Append(checked).U32(ComputeCrc32(checked));
}

// Each row follows a zero, which says that it is not filtered.
Bytes UnfilteredRows(ImageView image) {
  // A colour row of 10 pixels takes 31 bytes, whatever the number of channels in the image.
  const size_t stride = 1 + (image.is_color() ? size_t{3} * image.width() : image.row_bytes());
  Bytes rows(stride * image.height());
  for (int y = 0; y < image.height(); ++y) {
    uint8_t* row = &rows[y * stride + 1];
    if (image.is_color()) {
      CopyColorRow(image.row(y), image.channels(), row, 3, image.width(), ChannelOrder::kReversed);
    } else {
      std::copy_n(image.row(y), image.row_bytes(), row);
    }
  }
  return rows;
}

// 300 dpi gives 11811. The field is unsigned, so a negative resolution becomes 0.
int PixelsPerMetre(int dpi) { return std::max(TruncToInt(dpi * 100.0 / kCentimetresPerInch), 0); }

}  // namespace

Result<Bytes> EncodePng(ImageView image, PngUse use) {
  if (image.empty()) return kInvalidParameter;
  if (use == PngUse::kMask && !image.is_bitonal()) return kBadPixelFormat;
  YELM_ASSIGN(const Bytes data, Deflate(UnfilteredRows(image)));
  const int depth = image.is_bitonal() ? 1 : 8;
  const int type = image.is_bitonal() ? kPaletteType : image.is_gray() ? kGrayType : kColorType;

  FieldWriter file = Fields();
  file.Append(AsBytes("\x89PNG\r\n\x1A\n"));
  AppendChunk(file, "IHDR", Fields().U32(image.width()).U32(image.height()).U8(depth).U8(type).Number(0, 3).bytes());
  if (image.is_bitonal()) AppendChunk(file, "PLTE", kBlackAndWhite);
  if (use == PngUse::kMask) AppendChunk(file, "tRNS", kOnlyBlackCovers);
  AppendChunk(file, "pHYs",
              Fields().U32(PixelsPerMetre(image.x_dpi())).U32(PixelsPerMetre(image.y_dpi())).U8(kPerMetre).bytes());
  // 20000 bytes go out as 8192, 8192 and 3616; a decoder joins them again.
  for (size_t done = 0; done < data.size(); done += kLongestDataChunk) {
    AppendChunk(file, "IDAT", {&data[done], std::min(kLongestDataChunk, data.size() - done)});
  }
  AppendChunk(file, "IEND", {});
  return file.bytes();
}

Status EncodePngToMemory(ImageView image, std::span<uint8_t> buffer, int& length) {
  YELM_ASSIGN(const Bytes png, EncodePng(image, PngUse::kPicture));
  return DeliverToBuffer(png, buffer, length);
}

Status EncodePngToFile(ImageView image, const char* path) {
  YELM_ASSIGN(const Bytes png, EncodePng(image, PngUse::kPicture));
  return WriteWholeFile(path, png);
}

}  // namespace yelm
