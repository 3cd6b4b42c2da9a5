/*
 * Reads and writes PNG images through libpng, with PngCodec tying the library to a stream, an
 * allocator and a message buffer. Reading first takes the header, chooses a pixel format from it
 * and tests the claimed size; libpng then converts the rows to that format. One-bit files that had
 * to be decoded as grey are reduced to two colours at the end. Writing needs no such choice and
 * passes the image's rows on. The reading and writing calls run inside Attempt, to which libpng's
 * errors jump back.
 */
#include <png.h>

#include <csetjmp>

#include "core/arithmetic.h"
#include "imagefiles/codecs/codec.h"

namespace yelm {
namespace {

// A libpng reader or writer over a stream, the library's memory and a message buffer.
class PngCodec {
 public:
  enum Direction { kReading, kWriting };

  PngCodec(Direction direction, ByteStream& stream, MessageBuffer messages)
      : direction_(direction), stream_(stream), messages_(messages) {
    const auto create = direction == kReading ? png_create_read_struct_2 : png_create_write_struct_2;
    // The object is passed both as error pointer and as memory pointer; OwnerOf relies on the
    // latter.
    png = create(PNG_LIBPNG_VER_STRING, this, HandlePngError, HandlePngWarning, this, Allocate, Free);
    // Gives null if the line above did, so the test of info in Attempt covers both failures.
    info = png_create_info_struct(png);
  }
  ~PngCodec() {
    if (direction_ == kReading) {
      png_destroy_read_struct(&png, &info, nullptr);
    } else {
      png_destroy_write_struct(&png, &info);
    }
  }
  PngCodec(const PngCodec&) = delete;
  PngCodec& operator=(const PngCodec&) = delete;

  // Runs calls into the codec. An error leaves `calls` by a jump, so it must hold nothing that has a destructor.
  template <typename Calls>
  Status Attempt(Calls calls) {
    if (info == nullptr) return kOutOfMemory;
    // The jump target is set anew for each Attempt, because a jump into a function that has
    // returned is undefined.
    if (setjmp(png_jmpbuf(png)) != 0) return Failure();
    calls();
    return kOk;
  }

  static void ReadBytes(png_structp codec, png_bytep target, size_t count) {
    // Unlike the JPEG reader, which supplies an end marker, a file that stops early fails here.
    // png_error does not return.
    if (!OwnerOf(codec).stream_.ReadAll({target, count})) png_error(codec, "read beyond end of data");
  }
  static void WriteBytes(png_structp codec, png_bytep bytes, size_t count) {
    if (!OwnerOf(codec).stream_.TryWrite({bytes, count})) png_error(codec, "Write Error");
  }

  png_structp png = nullptr;
  png_infop info = nullptr;

 private:
  static PngCodec& OwnerOf(png_const_structp codec) { return *static_cast<PngCodec*>(png_get_mem_ptr(codec)); }

  static png_voidp Allocate(png_structp codec, png_alloc_size_t bytes) {
    void* block = AllocateMemory(bytes);
    // The null result makes libpng raise an error, and the flag lets Failure tell it from a
    // damaged file.
    if (block == nullptr) OwnerOf(codec).out_of_memory_ = true;
    return block;
  }
  static void Free(png_structp /*codec*/, png_voidp block) { FreeMemory(block); }

  static void HandlePngWarning(png_structp codec, png_const_charp text) {
    // Warnings are dropped while reading and reported only while writing.
    if (OwnerOf(codec).direction_ == kWriting) OwnerOf(codec).Report("warning", text);
  }
  [[noreturn]] static void HandlePngError(png_structp codec, png_const_charp text) {
    OwnerOf(codec).Report("error", text != nullptr ? text : "undefined");
    png_longjmp(codec, 1);
  }

  void Report(const char* severity, const char* text) const {
    // A reader's message is passed on as it is. A writer's gets a prefix and a newline, and is cut
    // at 255 characters.
    if (direction_ == kReading) return messages_.AppendMessage(text);
    char line[256];
    std::snprintf(line, sizeof line, "libpng %s: %s\n", severity, text);
    messages_.AppendIfFits(line);
  }

  Status Failure() const {
    if (out_of_memory_ || stream_.out_of_memory()) return kOutOfMemory;
    return direction_ == kReading ? kBadFile : kWriteFailed;
  }

  Direction direction_;
  ByteStream& stream_;
  MessageBuffer messages_;
  bool out_of_memory_ = false;
};

// A two-colour palette of other colours than greys, red and blue say, is a colour page.
bool HasColorPalette(png_structp png, png_infop info) {
  png_colorp palette = nullptr;
  int count = 0;
  // Files without a palette, grey ones among them, end here with false.
  if (png_get_PLTE(png, info, &palette, &count) == 0) return false;
  return std::any_of(palette, palette + count, [](png_color c) { return c.red != c.green || c.green != c.blue; });
}

// One-bit files with a grey palette or with transparency have to pass through grey.
PixelFormat DecodedFormat(png_structp png, png_infop info, PixelFormat color_format) {
  const int depth = png_get_bit_depth(png, info);
  const bool gray = png_get_color_type(png, info) == PNG_COLOR_TYPE_GRAY;
  if (depth == 1 && gray && png_get_valid(png, info, PNG_INFO_tRNS) == 0) return PixelFormat::kBitonal;
  if (depth == 1 && HasColorPalette(png, info)) return color_format;
  return depth == 1 || (depth == 8 && gray) ? PixelFormat::kGray : color_format;
}

void RequestFormat(png_structp png, png_infop info, PixelFormat format) {
  // One-bit grey rows already have the image's layout, with 0 for black, so no conversion is
  // requested.
  if (format == PixelFormat::kBitonal) return;
  const int color_type = png_get_color_type(png, info);
  // Turns palette entries into RGB, shallow greys into 8 bits and a transparency chunk into an
  // alpha channel, so the steps below need not tell these cases apart.
  png_set_expand(png);
  png_set_scale_16(png);
  // A file that states no gamma keeps its values, whatever its depth.
  png_set_alpha_mode_fixed(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
  if (format != PixelFormat::kGray) {
    png_set_gray_to_rgb(png);
    // A palette type has the colour bit set too, so one-bit files with a grey palette take this
    // branch.
    png_set_bgr(png);
  } else if ((color_type & PNG_COLOR_MASK_COLOR) != 0) {
    png_set_rgb_to_gray_fixed(png, PNG_ERROR_ACTION_NONE, PNG_RGB_TO_GRAY_DEFAULT, PNG_RGB_TO_GRAY_DEFAULT);
  }
  if (format == PixelFormat::kBgrx) {
    // The opaque byte is added only to pixels that have no alpha after the expansion.
    png_set_add_alpha(png, kOpaque, PNG_FILLER_AFTER);
  } else if ((color_type & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0) {
    // Formats without a fourth byte are blended over white. Both the grey and the colour fields
    // are filled, so the same paper serves either kind of pixel.
    const png_color_16 paper{0, kWhite, kWhite, kWhite, kWhite};
    png_set_background_fixed(png, &paper, PNG_BACKGROUND_GAMMA_SCREEN, 0, 0);
  }
}

void DecodeRows(png_structp png, png_infop info, MutableImageView image) {
  RequestFormat(png, info, image.format());
  // Interlacing and the requested conversions must be declared before png_read_update_info, which
  // works out the final row layout from them.
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // libpng writes whole rows through a bare pointer, so a difference in length must stop the
  // decoding before the first one.
  if (png_get_rowbytes(png, info) != static_cast<size_t>(image.row_bytes())) png_error(png, "unexpected row layout");
  // An interlaced file takes seven passes, each over all rows and adding pixels to those already
  // there, so the image has to keep its contents in between.
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < image.height(); ++y) png_read_row(png, image.row(y), nullptr);
  }
}

Resolution ResolutionOf(png_structp png, png_infop info) {
  png_uint_32 x = 0;
  png_uint_32 y = 0;
  int unit = PNG_RESOLUTION_UNKNOWN;
  // Without the chunk the unit stays unknown, and the resolution is the default one.
  png_get_pHYs(png, info, &x, &y, &unit);
  if (unit != PNG_RESOLUTION_METER) return {};
  // Writers store the nearest whole count per metre, so 150 dpi arrives as 5905: only rounding gives it back.
  const auto dpi = [](int64_t per_metre) { return static_cast<int>((per_metre * 1000 + 39370 / 2) / 39370); };
  return {dpi(x), dpi(y)};
}

Image ToBitonal(ImageView gray) {
  // Starts out white, so the loop only has to set the black pixels. A level equal to the threshold
  // stays white.
  Image bitonal(gray.size(), PixelFormat::kBitonal, gray.resolution(), kWhite);
  for (int y = 0; y < gray.height(); ++y) {
    for (int x = 0; x < gray.width(); ++x) {
      if (gray.row(y)[x] < kBitonalThreshold) SetBlack(bitonal.row(y), x);
    }
  }
  return bitonal;
}

int ColorTypeOf(ImageView image) {
  // The fourth byte of such an image is written to the file as alpha.
  if (image.format() == PixelFormat::kBgrx) return PNG_COLOR_TYPE_RGB_ALPHA;
  return image.is_color() ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY;
}

// 300 dpi give 30000 / 2.54 = 11811.02, stored as 11811; a negative resolution is stored as 0.
png_uint_32 PixelsPerMetre(int dpi) { return std::max(RoundToInt(dpi * 100.0 / kCentimetresPerInch), 0); }

}  // namespace

Result<Image> ReadPng(Decoding& decoding) {
  PngCodec codec(PngCodec::kReading, decoding.stream, decoding.messages);
  png_structp png = codec.png;
  png_infop info = codec.info;
  decoding.stream.Seek(0);
  YELM_TRY(codec.Attempt([&] {
    png_set_read_fn(png, nullptr, PngCodec::ReadBytes);
    // Texts and profiles are of no use here, and each may inflate to megabytes.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, reinterpret_cast<png_const_bytep>("zTXt\0iTXt\0iCCP"), 3);
    // Reads the chunks before the pixel data, after which palette, transparency and resolution can
    // be queried.
    png_read_info(png, info);
  }));

  // Asked for now because DecodeRows updates the info struct, which then reports the converted
  // depth of 8.
  const bool one_bit = png_get_bit_depth(png, info) == 1;
  const PixelFormat format = DecodedFormat(png, info, decoding.color_format);
  const std::optional<Size> size =
      PlausibleSize(png_get_image_width(png, info), png_get_image_height(png, info), format, decoding.stream.size());
  if (!size) return kBadFile;
  // Created outside Attempt, so that it is still destroyed properly when an error jumps out of the
  // decoding.
  Image image(*size, format, ResolutionOf(png, info));
  YELM_TRY(codec.Attempt([&] { DecodeRows(png, info, image); }));
  if (one_bit && image.is_gray()) return ToBitonal(image);
  return image;
}

Status WritePng(ByteStream& stream, ImageView image, MessageBuffer messages, bool with_resolution) {
  PngCodec codec(PngCodec::kWriting, stream, messages);
  png_structp png = codec.png;
  png_infop info = codec.info;
  return codec.Attempt([&] {
    png_set_write_fn(png, nullptr, PngCodec::WriteBytes, [](png_structp) {});
    png_set_IHDR(png, info, image.width(), image.height(), image.is_bitonal() ? 1 : 8, ColorTypeOf(image),
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (with_resolution) {
      png_set_pHYs(png, info, PixelsPerMetre(image.x_dpi()), PixelsPerMetre(image.y_dpi()), PNG_RESOLUTION_METER);
    }
    png_write_info(png, info);
    // The image holds blue first and PNG stores red first; grey rows are not affected. The swap
    // has to be set before the first row is written.
    png_set_bgr(png);
    for (int y = 0; y < image.height(); ++y) png_write_row(png, image.row(y));
    png_write_end(png, nullptr);
  });
}

}  // namespace yelm
