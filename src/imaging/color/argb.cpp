/*
 * Converts between ARGB bytes and the library's own blue-first order, which is the same four bytes
 * reversed. Reduction happens while the pixels still have four bytes, and the smaller image then
 * takes the plain conversion.
 */
#include "imaging/color/argb.h"

#include "core/arithmetic.h"
#include "imaging/color/conversions.h"
#include "imaging/scaling/reduction.h"

namespace yelm {
namespace {

constexpr int kMaxReduction = 4;

YELM_VECTORISED void ArgbRowToBgr(const uint8_t* __restrict in, uint8_t* __restrict out, ptrdiff_t width) {
  for (ptrdiff_t x = 0; x < width; ++x) {
    // Blue, the first byte out, is byte 3 of the input; byte 0, the alpha, is dropped.
    for (int c = 0; c < 3; ++c) out[3 * x + c] = in[4 * x + 3 - c];
  }
}

}  // namespace

Result<Image> ConvertArgbToBgr(ImageView argb) {
  if (argb.channels() != 4) return kInvalidParameter;
  Image bgr = Image::Uninitialised(argb.size(), PixelFormat::kBgr, argb.resolution());
  for (int y = 0; y < bgr.height(); ++y) ArgbRowToBgr(argb.row(y), bgr.row(y), bgr.width());
  return bgr;
}

Result<Image> ConvertArgbToBgrReduced(ImageView argb, int factor) {
  if (factor < 1 || factor > kMaxReduction || argb.channels() != 4) return kInvalidParameter;
  if (factor == 1) return ConvertArgbToBgr(argb);
  YELM_ASSIGN(Image reduced, DownscaleImageByInteger(argb, factor));
  reduced.set_resolution(argb.resolution());
  return ConvertArgbToBgr(reduced);
}

Image ConvertBgrToArgb(ImageView image, std::optional<uint8_t> alpha) {
  // Grey is left without an alpha on purpose: the conversion below repeats the level in all four
  // bytes, so 90 becomes 90, 90, 90, 90.
  if (image.is_color() && !alpha) alpha = kOpaque;
  Image argb = ConvertImageToColor(image, PixelFormat::kBgrx);
  for (int y = 0; y < argb.height(); ++y) {
    for (int x = 0; x < argb.width(); ++x) {
      uint8_t* pixel = argb.pixel(x, y);
      std::reverse(pixel, pixel + 4);
      if (alpha) pixel[0] = *alpha;
    }
  }
  return argb;
}

}  // namespace yelm
