// Uncompressed Windows bitmaps of 1, 4, 8 and 24 bits.
#include <cstdlib>

#include "core/arithmetic.h"
#include "imagefiles/codecs/codec.h"

namespace yelm {
namespace {

constexpr int kFileHeaderBytes = 14;
constexpr int kInfoHeaderBytes = 40;  // later versions only add fields
constexpr int kPaletteEntryBytes = 4;
constexpr double kInchesPerMetre = 39.37;

struct BmpHeader {
  int64_t pixel_offset = 0;
  int64_t palette_offset = 0;
  Size size;
  bool top_down = false;
  int bits = 0;
  Resolution resolution;
  uint32_t colors_used = 0;
};

using Palette = Vector<Bgr>;

// Rounds a row up to whole 32-bit words: three pixels of 24 bits are 72 bits, which take 3 words
// or 12 bytes. The width is widened before the product, so a wide row cannot overflow an int.
int64_t FileRowBytes(int width, int bits) { return (int64_t{width} * bits + 31) / 32 * 4; }
// The added half turns truncation into rounding for positive counts: 5905 / 39.37 is 149.99 and
// gives 150, not 149.
int DpiOf(int pixels_per_metre) { return TruncToInt(pixels_per_metre / kInchesPerMetre + 0.5); }
int PixelsPerMetre(int dpi) { return std::max(TruncToInt(dpi * kInchesPerMetre + 0.5), 0); }
Bgr GrayEntry(int level) { return {ClampToByte(level), ClampToByte(level), ClampToByte(level)}; }

Result<BmpHeader> ReadHeader(ByteStream& stream) {
  const Bytes bytes = stream.ReadRange(0, kFileHeaderBytes + kInfoHeaderBytes);
  FieldReader fields(bytes, ByteOrder::kLittleEndian);
  BmpHeader header;
  fields.Take(10);  // signature, file size and reserved words
  header.pixel_offset = fields.U32();
  const int64_t info_bytes = fields.U32();
  const int width = fields.I32();
  const int64_t height = fields.I32();
  fields.Take(2);  // planes
  header.bits = fields.U16();
  const uint32_t compression = fields.U32();
  const int64_t stated_bytes = fields.U32();
  // Braces fix the evaluation order from left to right, so the horizontal value is read before the
  // vertical one.
  header.resolution = {DpiOf(fields.I32()), DpiOf(fields.I32())};
  header.colors_used = fields.U32();
  header.palette_offset = kFileHeaderBytes + info_bytes;
  // A negative height says that the top row is stored first. The height is held in 64 bits because
  // the magnitude of the lowest 32-bit value does not fit in a signed 32-bit one.
  header.top_down = height < 0;

  const bool known_depth = header.bits == 1 || header.bits == 4 || header.bits == 8 || header.bits == 24;
  // The claim is judged at one bit per pixel, the least that a supported depth needs. The exact
  // byte count is held against the stream's size below.
  const std::optional<Size> size = PlausibleSize(width, std::abs(height), PixelFormat::kBitonal, stream.size());
  if (!fields.complete() || info_bytes < kInfoHeaderBytes || compression != 0 || !known_depth || !size) return kBadFile;
  header.size = *size;
  const int64_t pixel_bytes = size->height * FileRowBytes(width, header.bits);
  if (stated_bytes != 0 && stated_bytes != pixel_bytes) return kBadFile;
  // Pixels may not begin before the end of the headers, so the palette room that ReadPalette
  // computes from these offsets cannot be negative.
  if (header.pixel_offset < header.palette_offset || header.pixel_offset + pixel_bytes > stream.size()) return kBadFile;
  return header;
}

// A file that leaves no room for a palette is grey from black to white.
Result<Palette> ReadPalette(ByteStream& stream, const BmpHeader& header) {
  const int depth_entries = 1 << header.bits;
  // Pixels at offset 1078 behind a palette at 54 leave 1024 bytes, which is room for 256 entries.
  const int64_t room = (header.pixel_offset - header.palette_offset) / kPaletteEntryBytes;
  if (header.colors_used > room) return kBadFile;
  // Without a stated count the palette takes the room there is. Both cases are cut to what the
  // depth can address.
  const int64_t entries = std::min<int64_t>(header.colors_used != 0 ? header.colors_used : room, depth_entries);
  const Bytes bytes = stream.ReadRange(header.palette_offset, entries * kPaletteEntryBytes);
  Palette palette;
  for (int i = 0; i + kPaletteEntryBytes <= Count(bytes); i += kPaletteEntryBytes) {
    palette.push_back({bytes[i], bytes[i + 1], bytes[i + 2]});
  }
  // A palette is therefore never returned empty, which leaves the empty one to mean 24-bit pixels
  // in FormatFor and DecodeRow.
  if (palette.empty()) {
    for (int i = 0; i < depth_entries; ++i) palette.push_back(GrayEntry(i * kWhite / (depth_entries - 1)));
  }
  return palette;
}

PixelFormat FormatFor(const Palette& palette, int bits, PixelFormat color_format) {
  const auto is_gray = [](const Bgr& entry) { return entry == GrayEntry(entry[kBlue]); };
  if (palette.empty() || !std::ranges::all_of(palette, is_gray)) return color_format;
  // The two entries may come in either order, since DecodeRow complements the bits if white is
  // first. One-bit files with other greys become kGray and are looked up.
  const bool black_and_white =
      bits == 1 && palette.size() == 2 && std::abs(palette[0][kBlue] - palette[1][kBlue]) == kWhite;
  return black_and_white ? PixelFormat::kBitonal : PixelFormat::kGray;
}

Status LookUpRow(const uint8_t* indexes, int bits, const Palette& palette, MutableImageView image, int y) {
  const int channels = image.channels();
  uint8_t* pixel = image.row(y);
  for (int x = 0; x < image.width(); ++x, pixel += channels) {
    // The leftmost pixel sits in the highest bits. For 4 bits and x = 3 the pixel starts at bit
    // 12: byte 1, shifted by 8 - 4 - 4 = 0, so the low half is taken.
    const int index = indexes[x * bits / 8] >> (8 - bits - x * bits % 8) & ((1 << bits) - 1);
    // A palette may hold fewer entries than the depth can address, so each index is tested before
    // use.
    if (index >= Count(palette)) return kBadFile;
    if (channels == 1) {
      *pixel = palette[index][kBlue];
    } else {
      std::ranges::copy(palette[index], pixel);
      if (channels == 4) pixel[3] = kOpaque;
    }
  }
  return kOk;
}

// A bitonal image implies a palette of pure black and white, so its rows are copied as packed bits
// without a lookup. Zero bits are black in the image, hence the complement when entry 0 is white.
Status DecodeRow(const uint8_t* stored, int bits, const Palette& palette, MutableImageView image, int y) {
  if (palette.empty()) {
    CopyColorRow(stored, 3, image.row(y), image.channels(), image.width(), ChannelOrder::kKept);
  } else if (!image.is_bitonal()) {
    return LookUpRow(stored, bits, palette, image, y);
  } else if (palette[0][kBlue] == kBlack) {
    std::copy_n(stored, image.row_bytes(), image.row(y));
  } else {
    CopyComplemented(stored, image.row(y), image.row_bytes());
  }
  return kOk;
}

Bytes PaletteBytes(ImageView image, BmpFlavor flavor) {
  if (image.is_bitonal()) return {kBlack, kBlack, kBlack, 0, kWhite, kWhite, kWhite, kWhite};
  // A colour image in another flavour than kPlain still gets the grey ramp below, though its
  // pixels do not index it.
  if (image.is_color() && flavor == BmpFlavor::kPlain) return {};
  FieldWriter palette(ByteOrder::kLittleEndian);
  for (int level = 0; level <= kWhite; ++level) palette.Append(GrayEntry(level)).U8(0);
  return palette.bytes();
}

}  // namespace

Result<Image> ReadBmp(Decoding& decoding) {
  ByteStream& stream = decoding.stream;
  YELM_ASSIGN(const BmpHeader header, ReadHeader(stream));
  YELM_ASSIGN(const Palette palette, header.bits == 24 ? Palette() : ReadPalette(stream, header));
  const PixelFormat format = FormatFor(palette, header.bits, decoding.color_format);
  Image image = Image::Uninitialised(header.size, format, header.resolution);

  // Holds a row with its padding, so that each read ends where the next row begins.
  Bytes stored(FileRowBytes(image.width(), header.bits));
  stream.Seek(header.pixel_offset);
  for (int i = 0; i < image.height(); ++i) {
    if (!stream.ReadAll(stored)) return kBadFile;
    // Rows are stored bottom first unless the header says otherwise: with a height of 3 they go to
    // rows 2, 1 and 0.
    YELM_TRY(DecodeRow(stored.data(), header.bits, palette, image, header.top_down ? i : image.height() - 1 - i));
  }
  return image;
}

void WriteBmp(ByteStream& stream, ImageView image, BmpFlavor flavor) {
  const Bytes palette = PaletteBytes(image, flavor);
  Bytes stored(FileRowBytes(image.width(), image.bits()));
  // The palette follows the headers directly, so pixels start at 54 without one and at 62 for a
  // bitonal image.
  const size_t pixel_offset = kFileHeaderBytes + kInfoHeaderBytes + palette.size();
  const size_t pixel_bytes = stored.size() * image.height();

  FieldWriter header(ByteOrder::kLittleEndian);
  header.Append(AsBytes("BM")).U32(pixel_offset + pixel_bytes).U32(0).U32(pixel_offset);
  header.U32(kInfoHeaderBytes).U32(image.width()).U32(image.height()).U16(1).U16(image.bits()).U32(0).U32(pixel_bytes);
  header.U32(PixelsPerMetre(image.x_dpi())).U32(PixelsPerMetre(image.y_dpi()));
  // The count of used colours is written as 0, which ReadPalette resolves from the room before the
  // pixels. The palette's length goes into the field after it.
  header.U32(0).U32(palette.size() / kPaletteEntryBytes).Append(palette);
  stream.Reserve(pixel_offset + pixel_bytes);
  stream.Write(header.bytes());

  // The height was written as a positive number, which promises the bottom row first.
  for (int y = image.height() - 1; y >= 0; --y) {
    if (image.format() == PixelFormat::kBgrx) {
      CopyColorRow(image.row(y), 4, stored.data(), 3, image.width(), ChannelOrder::kKept);
    } else {
      std::copy_n(image.row(y), image.row_bytes(), stored.data());
    }
    stream.Write(stored);
  }
}

}  // namespace yelm
