// The binary PNM formats: P4 bitonal, in which a set bit is black, P5 grey and P6 colour.
#include "core/arithmetic.h"
#include "imagefiles/codecs/codec.h"

namespace yelm {
namespace {

// The two signature characters and the byte after them; ReadPnm looks for numbers from there on.
constexpr int kSignatureBytes = 3;

// Bitonal rows are packed eight pixels to a byte and padded, so a width of 10 takes (10 + 7) / 8 =
// 2 bytes.
int SamplesPerRow(int width, PixelFormat format) {
  return format == PixelFormat::kBitonal ? (width + 7) / 8 : width * BitsOf(format) / 8;
}

// Consumes the one byte that ends the number. 0 when the data ends first.
int ReadPnmNumber(ByteStream& stream) {
  // Empty until the first digit, so that whitespace before a number is skipped while whitespace
  // after it ends it.
  std::optional<int> number;
  bool in_comment = false;
  for (uint8_t byte = 0; stream.ReadAll({&byte, 1});) {
    // The line end that closes a comment is itself handled below, so "12#x" and a newline still
    // give 12.
    in_comment = byte == '#' || (in_comment && byte != '\n' && byte != '\r');
    if (in_comment) continue;
    if (IsDigit(static_cast<char>(byte))) number = SaturateToInt(int64_t{number.value_or(0)} * 10 + (byte - '0'));
    if (number && byte <= ' ') return *number;
  }
  return 0;
}

// Leaves one byte a sample, from 0 to 255, at the front of the row.
void ScaleSamples(std::span<uint8_t> stored, int sample_bytes, int maximum) {
  // Works in place: sample i is read at i * sample_bytes, never before stored[i], so no write
  // destroys an unread sample. With a maximum of 1023, a sample of 512 becomes 512 * 255 / 1023 =
  // 127.
  for (size_t i = 0; i < stored.size() / sample_bytes; ++i) {
    const auto sample = LoadNumber(stored.subspan(i * sample_bytes, sample_bytes), ByteOrder::kBigEndian);
    stored[i] = ClampToByte(static_cast<int>(sample) * kWhite / maximum);
  }
}

// The same exchange takes a row into the file and out of it.
void ConvertRow(ImageView image, const uint8_t* source, int source_step, uint8_t* target, int target_step) {
  if (image.is_color()) {
    CopyColorRow(source, source_step, target, target_step, image.width(), ChannelOrder::kReversed);
  } else if (image.is_gray()) {
    std::copy_n(source, image.width(), target);
  } else {
    // A set bit is black in the file but white in an image, so both directions invert.
    CopyComplemented(source, target, image.row_bytes());
  }
}

// The text forms P1 to P3 pass DetectImageFileType and are turned down here.
Result<PixelFormat> FormatOfSignature(ByteSpan signature, PixelFormat color_format) {
  if (AsText(signature).starts_with("P4")) return PixelFormat::kBitonal;
  if (AsText(signature).starts_with("P5")) return PixelFormat::kGray;
  if (AsText(signature).starts_with("P6")) return color_format;
  return kUnsupported;
}

}  // namespace

Result<Image> ReadPnm(Decoding& decoding) {
  ByteStream& stream = decoding.stream;
  YELM_ASSIGN(const PixelFormat format, FormatOfSignature(stream.ReadRange(0, kSignatureBytes), decoding.color_format));
  stream.Seek(kSignatureBytes);
  const int width = ReadPnmNumber(stream);
  const int height = ReadPnmNumber(stream);
  // A P4 header has no maximum; kWhite stands in, which keeps samples at one byte and skips the
  // scaling.
  const int maximum = format == PixelFormat::kBitonal ? kWhite : ReadPnmNumber(stream);
  const std::optional<Size> size = PlausibleSize(width, height, format, stream.size());
  // ReadPnmNumber gives 0 for a header that ends early, and ScaleSamples divides by the maximum.
  if (!size || maximum == 0) return kMalformed;

  const int sample_bytes = maximum > kWhite ? 2 : 1;
  Bytes stored(static_cast<size_t>(SamplesPerRow(width, format)) * sample_bytes);
  // Checked before the image is allocated, so a short file cannot claim a large one.
  if (std::ssize(stored) * height > stream.size() - stream.position()) return kMalformed;
  Image image = Image::Uninitialised(*size, format, {});
  for (int y = 0; y < height; ++y) {
    if (!stream.ReadAll(stored)) return kMalformed;
    if (maximum != kWhite) ScaleSamples(stored, sample_bytes, maximum);
    // Two-byte samples have been narrowed by now, so a colour pixel takes three bytes whatever the
    // maximum.
    ConvertRow(image, stored.data(), 3, image.row(y), image.channels());
  }
  return image;
}

void WritePnm(ByteStream& stream, ImageView image) {
  const int kind = image.is_bitonal() ? 4 : image.is_gray() ? 5 : 6;
  stream.Write(Format("P%d\n%d\n%d\n%s", kind, image.width(), image.height(), image.is_bitonal() ? "" : "255\n"));
  Bytes stored(SamplesPerRow(image.width(), image.format()));
  stream.Reserve(stored.size() * image.height());
  for (int y = 0; y < image.height(); ++y) {
    ConvertRow(image, image.row(y), image.channels(), stored.data(), 3);
    stream.Write(stored);
  }
}

}  // namespace yelm
