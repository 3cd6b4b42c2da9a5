// JPEG files with their EXIF segment.
#include "core/arithmetic.h"
#include "imagefiles/codecs/codec.h"
#include "imagefiles/codecs/jpeg_codec.h"

namespace yelm {
namespace {

using namespace std::string_view_literals;

constexpr int kExifMarker = JPEG_APP0 + 1;
// The sv suffix keeps both zero bytes, where a conversion from a plain literal would stop at the
// first.
constexpr std::string_view kExifSignature = "Exif\0\0"sv;
// A segment's 16-bit length field counts its own two bytes, which leaves 65535 - 2 for the data.
constexpr int kLongestSegment = 65533;
constexpr int kPerInch = 1;
constexpr int kPerCentimetre = 2;

// Clamping comes before the cast because a value outside 16 bits has no defined conversion: 70000
// becomes 65535 and -1 becomes 0.
UINT16 ToDensity(double value) { return static_cast<UINT16>(std::clamp<double>(value, 0, UINT16_MAX)); }

// Called for each saved segment once the header is read. The first orientation found is kept,
// whereas a later segment with a full resolution replaces an earlier one. The resolution goes into
// the codec's own density fields, from which ReadJpeg takes it afterwards.
void ReadExifSegment(ByteSpan segment, Decoding& decoding, jpeg_decompress_struct& codec) {
  // Some writers leave out the second zero of the signature.
  const size_t short_signature = kExifSignature.size() - 1;
  // The length test comes first and also covers the byte that is inspected after the short
  // signature below.
  if (segment.size() < kExifSignature.size() + kTiffHeaderBytes ||
      !AsText(segment).starts_with(kExifSignature.substr(0, short_signature))) {
    TRACEMS1(&codec, 1, kUnknownApp1Message, static_cast<int>(segment.size()));
    return;
  }
  // Offsets in the tags count from the TIFF header, so the stream must begin exactly there: after
  // 6 bytes, or after 5 if the byte at index 5 is not zero and thus already belongs to that
  // header.
  ByteStream data(segment.subspan(segment[short_signature] == 0 ? kExifSignature.size() : short_signature));
  const IfdReader reader(data);
  const LayoutTags layout = AppendIfdToMetadataText(decoding.metadata, reader, reader.FirstDirectory());

  if (!decoding.metadata.text().empty() || layout.orientation) decoding.metadata.AppendMetadataHeader();
  if (!decoding.orientation) decoding.orientation = layout.orientation;
  // The three values only make sense together; if one is missing, the density from the JFIF header
  // stays.
  if (layout.x_resolution && layout.y_resolution && layout.resolution_unit) {
    codec.X_density = ToDensity(*layout.x_resolution);
    codec.Y_density = ToDensity(*layout.y_resolution);
    // TIFF numbers inches 2 and centimetres 3, where JFIF has 1 and 2.
    codec.density_unit = ClampToByte(*layout.resolution_unit - 1);
  }
}

int DpiOf(int density, int unit) {
  // 118 dots per centimetre are 299.72 per inch and give 300.
  if (unit == kPerCentimetre) return RoundToInt(density * kCentimetresPerInch);
  return unit == kPerInch ? density : 0;
}

J_COLOR_SPACE ColorSpaceOf(PixelFormat format) {
  if (format == PixelFormat::kBgrx) return JCS_EXT_BGRA;  // unlike BGRX it promises an opaque fourth byte
  return format == PixelFormat::kBgr ? JCS_EXT_BGR : JCS_GRAYSCALE;
}

// Files with an Adobe segment store the paper that shows instead of the ink.
void ConvertInkRow(const uint8_t* inks, bool inverted, MutableImageView image, int y) {
  // XOR with kWhite turns an amount of ink into the light it leaves; values that are stored as
  // light pass unchanged. Each colour is then dimmed by black: ink 55 under black 155 is (200 *
  // 100 + 127) / 255 = 78.
  const int flip = inverted ? 0 : kWhite;
  for (int x = 0; x < image.width(); ++x, inks += 4) {
    const auto light = [&](int ink) { return ClampToByte(((inks[ink] ^ flip) * (inks[3] ^ flip) + 127) / kWhite); };
    // Yellow ink takes away blue, magenta green and cyan red, so reading the inks from 2 down to 0
    // gives BGR order.
    const std::array<uint8_t, 4> pixel = {light(2), light(1), light(0), kOpaque};
    std::copy_n(pixel.begin(), image.channels(), image.pixel(x, y));
  }
}

bool DecodeRows(JpegDecompressor& jpeg, MutableImageView image) {
  jpeg_decompress_struct& codec = jpeg.codec;
  // libjpeg offers four-component files as CMYK and has no conversion from there to BGR, so those
  // rows take a detour through ConvertInkRow. The output colour space must be settled before
  // decompression starts.
  const bool has_inks = codec.out_color_space == JCS_CMYK;
  if (!has_inks) codec.out_color_space = ColorSpaceOf(image.format());
  // Allocated outside the lambda, because a fatal error jumps out of it without running
  // destructors.
  Bytes inks(has_inks ? image.width() * 4 : 0);
  return jpeg.Attempt([&] {
    jpeg_start_decompress(&codec);
    for (int y = 0; y < image.height(); ++y) {
      JSAMPROW row = has_inks ? inks.data() : image.row(y);
      // One call yields one row, since FillJpegSource never suspends the decoder.
      jpeg_read_scanlines(&codec, &row, 1);
      if (has_inks) ConvertInkRow(row, codec.saw_Adobe_marker != 0, image, y);
    }
    jpeg_finish_decompress(&codec);
  });
}

// Empty for a text without tags.
Result<Bytes> BuildExifSegment(std::string_view text) {
  constexpr ByteOrder kOrder = ByteOrder::kBigEndian;
  YELM_ASSIGN(const IfdBlock exif, BuildIfdFromMetadataText(text, TagDirectory::kExif, kOrder));
  YELM_ASSIGN(const IfdBlock gps, BuildIfdFromMetadataText(text, TagDirectory::kGps, kOrder));
  YELM_ASSIGN(IfdBlock main, BuildIfdFromMetadataText(text, TagDirectory::kMain, kOrder));
  // Called twice: first to create the entries, then to give them their real offsets once the size
  // of the main directory is known.
  const auto set_pointers = [&](int exif_offset, int gps_offset) {
    if (!exif.empty()) main.SetPointer(kExifPointerTag, exif_offset);
    if (!gps.empty()) main.SetPointer(kGpsPointerTag, gps_offset);
  };
  set_pointers(0, 0);  // their entries count towards the offsets
  // Pointers to the other two directories would be in it by now, so an empty main directory means
  // that all three are empty.
  if (main.empty()) return Bytes();
  const int64_t exif_offset = int64_t{kTiffHeaderBytes} + main.size();
  const int64_t gps_offset = exif_offset + exif.size();
  // The signature counts towards the segment's length but not towards the offsets. Passing this
  // test also means that the offsets fit in an int.
  if (Count(kExifSignature) + gps_offset + gps.size() > kLongestSegment) return kBadMetadata;
  set_pointers(static_cast<int>(exif_offset), static_cast<int>(gps_offset));

  FieldWriter segment(kOrder);
  // The number after the byte-order mark is the offset of the main directory, which directly
  // follows the TIFF header.
  segment.Append(AsBytes(kExifSignature)).Append(AsBytes("MM\0*"sv)).U32(kTiffHeaderBytes);
  segment.Append(main.PlacedAt(kTiffHeaderBytes)).Append(exif.PlacedAt(exif_offset)).Append(gps.PlacedAt(gps_offset));
  return segment.bytes();
}

void Describe(ImageView image, int quality, Chroma chroma, jpeg_compress_struct& codec) {
  codec.image_width = image.width();
  codec.image_height = image.height();
  codec.input_components = image.channels();
  codec.in_color_space = ColorSpaceOf(image.format());
  // The defaults depend on the input colour space and overwrite quality, sampling and density, so
  // this call stands between the two groups of settings.
  jpeg_set_defaults(&codec);
  jpeg_set_quality(&codec, quality, TRUE);
  // The default samples brightness twice as densely as colour in both directions; a factor of 1
  // puts all components at the same resolution.
  if (chroma == Chroma::kFull) codec.comp_info[0].h_samp_factor = codec.comp_info[0].v_samp_factor = 1;
  codec.density_unit = kPerInch;
  codec.X_density = ToDensity(image.x_dpi());
  codec.Y_density = ToDensity(image.y_dpi());
}

}  // namespace

Result<Image> ReadJpeg(Decoding& decoding) {
  JpegDecompressor jpeg(decoding.stream, decoding.messages);
  jpeg_decompress_struct& codec = jpeg.codec;
  const auto failure = [&] { return jpeg.out_of_memory() ? kOutOfMemory : kBadFile; };
  const bool has_header = jpeg.Attempt([&] {
    jpeg.Create();
    // libjpeg discards application segments unless told to save them before it reads the header.
    jpeg_save_markers(&codec, kExifMarker, kLongestSegment);
    jpeg_read_header(&codec, TRUE);
  });
  if (!has_header) return failure();
  // The segments come before the resolution is computed, because they may replace the density that
  // it is computed from.
  for (jpeg_saved_marker_ptr marker = codec.marker_list; marker != nullptr; marker = marker->next) {
    ReadExifSegment({marker->data, marker->data_length}, decoding, codec);
  }

  const PixelFormat format = codec.num_components == 1 ? PixelFormat::kGray : decoding.color_format;
  const std::optional<Size> size = PlausibleSize(codec.image_width, codec.image_height, format, decoding.stream.size());
  if (!size) return kBadFile;
  const Resolution resolution{DpiOf(codec.X_density, codec.density_unit), DpiOf(codec.Y_density, codec.density_unit)};
  Image image = Image::Uninitialised(*size, format, resolution);
  if (!DecodeRows(jpeg, image)) return failure();
  return image;
}

bool JpegHoldsLayoutOf(ByteSpan file, ImageView image) {
  ByteStream stream(file);
  JpegDecompressor jpeg(stream, {});
  const bool has_header = jpeg.Attempt([&] {
    jpeg.Create();
    jpeg_read_header(&jpeg.codec, TRUE);
  });
  const Size size{static_cast<int>(jpeg.codec.image_width), static_cast<int>(jpeg.codec.image_height)};
  // A bitonal image has 1 bit, and 1 / 8 is 0 components, so no JPEG file matches it.
  return has_header && size == image.size() && jpeg.codec.num_components == image.bits() / 8;
}

Status WriteJpeg(ByteStream& stream, ImageView image, const WriteOptions& options, Chroma chroma) {
  // Metadata that cannot be stored does not stop the image: it is written without the segment, and
  // the error is returned at the end unless writing itself fails.
  const Result<Bytes> exif = BuildExifSegment(options.metadata);
  // JPEG has no one-bit pixels, so bitonal rows are widened to grey here. For other formats the
  // buffer is empty and the loop that fills it does nothing.
  Bytes gray(image.is_bitonal() ? image.width() : 0);
  JpegCompressor jpeg(stream, options.messages);
  jpeg_compress_struct& codec = jpeg.codec;
  const bool written = jpeg.Attempt([&] {
    jpeg.Create();
    Describe(image, options.quality, chroma, codec);
    jpeg_start_compress(&codec, TRUE);
    // The segment has to go between the start of compression and the first row.
    if (exif.ok() && !exif->empty()) jpeg_write_marker(&codec, kExifMarker, exif->data(), Count(*exif));
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < Count(gray); ++x) gray[x] = IsBlack(image.row(y), x) ? kBlack : kWhite;
      JSAMPROW row = image.is_bitonal() ? gray.data() : const_cast<uint8_t*>(image.row(y));
      jpeg_write_scanlines(&codec, &row, 1);
    }
    jpeg_finish_compress(&codec);
  });
  if (!written) return jpeg.out_of_memory() ? kOutOfMemory : kWriteFailed;
  return exif.status();
}

}  // namespace yelm
