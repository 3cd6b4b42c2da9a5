/*
 * Turns images into the dictionary and data of a PDF image object, ready for
 * PdfOutput::WriteStreamObject. A JPEG file goes in whole. A bitonal image is first encoded as a
 * TIFF, from which only the compressed strip is kept, while the dictionary restates what the
 * TIFF's own tags said. Each dictionary holds the length of its data, so the two must not be
 * changed apart.
 */
#include "docout/pdf/pdf_images.h"

#include "imagefiles/image_file.h"
#include "imagefiles/tags/ifd.h"

namespace yelm {
namespace {

constexpr const char* kImageStart = "<<\n/Type /XObject\n/Subtype /Image\n";

// The Group 4 data of a bitonal TIFF that has one strip.
Result<Bytes> FindTiffStrip(ByteSpan tiff) {
  constexpr uint16_t kStripOffsetsTag = 273;
  constexpr uint16_t kStripByteCountsTag = 279;
  ByteStream stream(tiff);
  const IfdReader reader(stream);
  uint32_t offset = 0;
  uint32_t length = 0;
  for (const IfdEntry& entry : reader.Entries(reader.FirstDirectory())) {
    if (entry.tag == kStripOffsetsTag) offset = reader.Number(entry);
    if (entry.tag == kStripByteCountsTag) length = reader.Number(entry);
  }
  Bytes strip = stream.ReadRange(offset, length);
  // A zero means that the tag was not found, and a short read that the strip runs past the end of
  // the file.
  if (offset == 0 || length == 0 || strip.size() != length) return kWriteFailed;
  return strip;
}

// Black arrives as 0, since the filter says /BlackIs1 false. In a stencil 0 is what paints, so
// black shows the image. A soft mask shows it where the value is 1, so there /Decode is reversed.
const char* BitonalMeaning(std::optional<MaskMode> as_mask) {
  if (as_mask == MaskMode::kPalette) return "/ImageMask true\n";
  if (as_mask == MaskMode::kStencil) return "/ColorSpace /DeviceGray\n/ImageMask true\n/Decode[0 1.0]\n";
  if (as_mask == MaskMode::kSoft) return "/ColorSpace /DeviceGray\n/Layer/Mask\n/Decode[1.0 0]\n";
  return "/ColorSpace /DeviceGray\n/Decode[0 1.0]\n";
}

}  // namespace

PdfImage DescribeJpegImage(ImageView image, Bytes jpeg, std::optional<PdfMaskReference> mask) {
  String dictionary = String(kImageStart) + "/Interpolate false\n/Filter /DCTDecode\n";
  // The key must suit the object it names: /SMask wants a gray image, as BitonalMeaning describes
  // for kSoft, and /Mask one with /ImageMask true.
  if (mask) dictionary += Format("/%s %d 0 R\n", mask->mode == MaskMode::kSoft ? "SMask" : "Mask", mask->object);
  dictionary += Format("/Width %d\n/Height %d\n/BitsPerComponent 8\n/ColorSpace /%s\n/Length %zu\n>>", image.width(),
                       image.height(), image.is_color() ? "DeviceRGB" : "DeviceGray", jpeg.size());
  return {std::move(dictionary), std::move(jpeg)};
}

// Behind a mask every pixel is the colour of a stroke, which must not be mixed with its neighbours'.
Result<PdfImage> EncodeJpegImage(ImageView image, int quality, std::optional<PdfMaskReference> mask) {
  const ImageFileType type = mask ? ImageFileType::kJpegFullChroma : ImageFileType::kJpeg;
  YELM_ASSIGN(Bytes jpeg, EncodeImage(type, image, {.quality = quality}));
  return DescribeJpegImage(image, std::move(jpeg), mask);
}

Result<PdfImage> EncodeCcittImage(ImageView image, std::optional<MaskMode> as_mask) {
  // Checked first, because the dictionary below promises one bit per pixel.
  if (!image.is_bitonal()) return kBadPixelFormat;
  YELM_ASSIGN(const Bytes tiff, EncodeImage(ImageFileType::kTiff, image));
  YELM_ASSIGN(Bytes strip, FindTiffStrip(tiff));
  // /K -1 means Group 4. With /EndOfBlock false the decoder stops by /Rows and not by an end mark,
  // so the height must be exact.
  String dictionary = Format(
      "%s/Width %d\n/Height %d\n/BitsPerComponent 1\n%s/Length %zu\n/Filter /CCITTFaxDecode\n/DecodeParms\n"
      "<<\n/K -1\n/Columns %d\n/Rows %d\n/BlackIs1 false\n/EndOfBlock false\n>>\n>>",
      kImageStart, image.width(), image.height(), BitonalMeaning(as_mask), strip.size(), image.width(), image.height());
  return PdfImage{std::move(dictionary), std::move(strip)};
}

}  // namespace yelm
