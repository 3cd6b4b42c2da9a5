/*
 * Converts whole images between bitonal, grey and colour, row by row, and inverts them. Grey
 * conversion picks a loop compiled for common weights and falls back to floating point for others;
 * thresholding goes through luminance grey and byte flags that are then packed into bits. Bitonal
 * images reach colour by way of grey. Most results start uninitialised, so each row conversion has
 * to write every pixel of its row.
 */
#include "imaging/color/conversions.h"

#include <cstring>

#include "core/arithmetic.h"
#include "core/containers.h"
#include "imaging/bitonal/bit_fields.h"
#include "imaging/channel_dispatch.h"

namespace yelm {
namespace {

using RowConversion = void (*)(const uint8_t* in, uint8_t* out, ptrdiff_t width);

Image ConvertRows(ImageView image, PixelFormat format, RowConversion convert) {
  Image converted = Image::Uninitialised(image.size(), format, image.resolution());
  for (int y = 0; y < converted.height(); ++y) convert(image.row(y), converted.row(y), image.width());
  return converted;
}

template <int kChannels, GrayWeights kWeights>
YELM_VECTORISED void ConvertRowToGray(const uint8_t* __restrict in, uint8_t* __restrict out, ptrdiff_t width) {
  for (ptrdiff_t x = 0; x < width; ++x) {
    // The sum must fit 16 bits, which holds for weights that total up to 257, since 255 * 257 =
    // 65535. As the weights are template arguments, the divisor is a constant.
    out[x] = static_cast<uint8_t>(static_cast<uint16_t>(kWeights.SumOf(in + x * kChannels)) / kWeights.total());
  }
}

template <GrayWeights kWeights>
RowConversion GrayConversion(ImageView color) {
  // The lambdas capture nothing, so they convert to the plain function pointer that ConvertRows
  // takes.
  if (color.channels() == 3) return [](auto... row) { ConvertRowToGray<3, kWeights>(row...); };
  return [](auto... row) { ConvertRowToGray<4, kWeights>(row...); };
}

// Null for weights that have no loop of their own.
RowConversion FastGrayConversion(ImageView color, GrayWeights weights) {
  if (weights == kLuminanceWeights) return GrayConversion<kLuminanceWeights>(color);
  if (weights == kBalancedWeights) return GrayConversion<kBalancedWeights>(color);
  if (weights == kAnalysisWeights) return GrayConversion<kAnalysisWeights>(color);
  // A single weight cancels out, so {5, 0, 0} gives the same levels as {1, 0, 0}. Weights that are
  // all 0 would match here too and must be refused by the caller.
  if (weights.green == 0 && weights.red == 0) return GrayConversion<GrayWeights{1, 0, 0}>(color);
  if (weights.blue == 0 && weights.red == 0) return GrayConversion<GrayWeights{0, 1, 0}>(color);
  if (weights.blue == 0 && weights.green == 0) return GrayConversion<GrayWeights{0, 0, 1}>(color);
  return nullptr;
}

// Doubles hold the sums of any weights exactly, and their quotients are never close enough to a level to round up.
YELM_VECTORISED void WeighRow(const uint8_t* __restrict in, int channels, GrayWeights weights, uint8_t* __restrict out,
                              int width) {
  const double blue = weights.blue, green = weights.green, red = weights.red;
  for (int x = 0; x < width; ++x, in += channels) {
    out[x] = static_cast<uint8_t>((blue * in[kBlue] + green * in[kGreen] + red * in[kRed]) / (blue + green + red));
  }
}

// `flags` has eight bytes of room for each byte of `bits`.
YELM_VECTORISED void PackLevelsAbove(const uint8_t* __restrict levels, uint8_t darkest_white, int width,
                                     uint8_t* __restrict flags, uint8_t* __restrict bits) {
  // A level equal to `darkest_white` is white. One byte per pixel keeps this loop free of bit
  // operations.
  for (int x = 0; x < width; ++x) flags[x] = levels[x] >= darkest_white;
  PackWhiteFlags(flags, width, bits);
}

constexpr auto kLevelsOfByte = [] {
  std::array<std::array<uint8_t, 8>, 256> table{};
  for (int byte = 0; byte < 256; ++byte) {
    // Pixel 0 is the highest bit, so 0x80 expands to one white pixel and seven black ones.
    for (int x = 0; x < 8; ++x) table[byte][x] = (byte & PixelBit(x)) != 0 ? kWhite : kBlack;
  }
  return table;
}();

void ExpandBitonalRow(const uint8_t* in, uint8_t* out, ptrdiff_t width) {
  const ptrdiff_t whole = width / 8;
  for (ptrdiff_t byte = 0; byte < whole; ++byte) std::memcpy(out + 8 * byte, kLevelsOfByte[in[byte]].data(), 8);
  // A width of 20 takes two whole bytes and four pixels of the third. Without a remainder
  // `in[whole]` would lie past the pixels, so it is not read.
  if (width % 8 != 0) std::memcpy(out + 8 * whole, kLevelsOfByte[in[whole]].data(), width % 8);
}

// A grey level goes into every byte of the pixel; a fourth byte that colour did not have is 0.
template <int kFrom, int kTo>
YELM_VECTORISED void RepackRow(const uint8_t* __restrict in, uint8_t* __restrict out, ptrdiff_t width) {
  for (ptrdiff_t x = 0; x < width; ++x) {
    for (int c = 0; c < kTo; ++c) out[x * kTo + c] = kFrom == 1 ? in[x] : c < kFrom ? in[x * kFrom + c] : 0;
  }
}

YELM_VECTORISED void InvertBytes(uint8_t* bytes, int count) {
  for (int i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(~bytes[i]);
}

}  // namespace

Result<Image> ConvertImageToGray(ImageView image, GrayWeights weights) {
  if (image.is_bitonal()) return kInvalidParameter;
  // Grey images are copied before the weights are checked, so these have no effect on them.
  if (image.is_gray()) return CopyImageRecord(image);
  // Weights that are all 0 would lead to a division by zero.
  if (std::min({weights.blue, weights.green, weights.red}) < 0 || weights == GrayWeights{}) return kInvalidParameter;
  if (const RowConversion fast = FastGrayConversion(image, weights))
    return ConvertRows(image, PixelFormat::kGray, fast);
  Image gray = Image::Uninitialised(image.size(), PixelFormat::kGray, image.resolution());
  for (int y = 0; y < gray.height(); ++y) WeighRow(image.row(y), image.channels(), weights, gray.row(y), gray.width());
  return gray;
}

Image ThresholdImage(ImageView image, int threshold) {
  if (image.is_bitonal()) return CopyImageRecord(image);
  // No level reaches such a threshold, so all is black. Clamping it to 255 instead would leave
  // level 255 white. A negative threshold can be clamped to 0, as every level is white either way.
  if (threshold > kWhite) return {image.size(), PixelFormat::kBitonal, image.resolution(), kBlack};
  Image bitonal = Image::Uninitialised(image.size(), PixelFormat::kBitonal, image.resolution());
  Bytes gray(image.width());
  // Each row rewrites only the first `width` flags. For 10 pixels in two bytes the last 6 of the
  // 16 flags keep their 1 throughout.
  Bytes flags(size_t{8} * bitonal.row_bytes(), 1);  // the padding stays white
  for (int y = 0; y < bitonal.height(); ++y) {
    if (image.is_color()) GrayConversion<kLuminanceWeights>(image)(image.row(y), gray.data(), image.width());
    const uint8_t* levels = image.is_color() ? gray.data() : image.row(y);
    PackLevelsAbove(levels, ClampToByte(threshold), image.width(), flags.data(), bitonal.row(y));
  }
  return bitonal;
}

Image ExpandBitonalImage(ImageView bitonal, PixelFormat format) {
  Image gray = ConvertRows(bitonal, PixelFormat::kGray, ExpandBitonalRow);
  return format == PixelFormat::kGray ? std::move(gray) : ExpandGrayToColor(gray, format);
}

Image ExpandGrayToColor(ImageView gray, PixelFormat format) { return ConvertImageToColor(gray, format); }

Image ConvertImageToColor(ImageView image, PixelFormat format) {
  if (image.format() == format) return CopyImageRecord(image);
  // ExpandBitonalImage may call back into this function, but with a grey image, so the recursion
  // ends there.
  if (image.is_bitonal()) return ExpandBitonalImage(image, format);
  Image color = Image::Uninitialised(image.size(), format, image.resolution());
  // The nested calls turn both pixel sizes into constants, so each pair of formats gets its own
  // RepackRow loop. Going from four bytes to three drops the fourth.
  WithChannels(image, [&]<int kFrom>(std::integral_constant<int, kFrom>) {
    WithChannels(color, [&](auto to) {
      for (int y = 0; y < color.height(); ++y) RepackRow<kFrom, to>(image.row(y), color.row(y), color.width());
    });
  });
  return color;
}

void InvertImageBytes(MutableImageView image) {
  // Runs over the whole stride, so padding after the row is inverted as well, and so is the fourth
  // byte of a kBgrx pixel.
  for (int y = 0; y < image.height(); ++y) InvertBytes(image.row(y), image.stride());
}

Image CopyInvertedPixels(ImageView image) {
  Image negative = CopyImageRecord(image);
  for (int y = 0; y < negative.height(); ++y) {
    InvertBytes(negative.row(y), negative.row_bytes());
    if (image.format() != PixelFormat::kBgrx) continue;
    // The fourth byte is no colour, so its inversion is undone from the source.
    for (int x = 0; x < image.width(); ++x) negative.pixel(x, y)[3] = image.pixel(x, y)[3];
  }
  return negative;
}

}  // namespace yelm
