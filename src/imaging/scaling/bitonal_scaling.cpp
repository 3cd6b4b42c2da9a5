/*
 * Works on packed rows in which a set bit is white and the leftmost pixel is the highest bit.
 * Halving handles sixteen source columns at a time with bit operations, under one of three rules
 * for when a block turns black. Other reductions count the black pixels of each block from runs,
 * and enlargement paints stretched runs and then copies rows. Stretching to equal resolutions only
 * repeats rows.
 */
#include "imaging/scaling/bitonal_scaling.h"

#include <cstring>

#include "core/arithmetic.h"
#include "core/containers.h"
#include "imaging/bitonal/run_painting.h"

namespace yelm {
namespace {

enum class BlackWhen { kFirstIs, kHalfIs, kAnyIs };

// Sixteen pixels of two rows become eight.
template <BlackWhen kRule>
constexpr uint8_t HalveBlocks(uint16_t upper, uint16_t lower) {
  // The shift brings the left pixel of each pair onto the bit of the right one, so that the even
  // bits line up as blocks.
  const uint16_t top_left = upper >> 1, top_right = upper, bottom_left = lower >> 1, bottom_right = lower;
  const uint16_t top_white = top_left & top_right;
  const uint16_t bottom_white = bottom_left & bottom_right;
  uint16_t white = top_left;
  if (kRule == BlackWhen::kAnyIs) white = top_white & bottom_white;
  if (kRule == BlackWhen::kHalfIs) {
    // White needs three white pixels: both of one row and at least one of the other. Two black
    // ones therefore make the block black.
    white = (top_white & (bottom_left | bottom_right)) | (bottom_white & (top_left | top_right));
  }
  // Every second bit holds a block's answer; these close the gaps.
  white &= 0x5555;
  // Bits move together in pairs, then fours, then eights. With only the first and last blocks
  // white, 0x4001 becomes 0x2001, 0x0801 and at last 0x81.
  white = (white | white >> 1) & 0x3333;
  white = (white | white >> 2) & 0x0F0F;
  return static_cast<uint8_t>(white | white >> 4);
}

template <BlackWhen kRule>
YELM_VECTORISED void HalveRowPair(const uint8_t* upper, const uint8_t* lower, int source_bytes, uint8_t* __restrict out,
                                  int out_bytes) {
  const auto word = [](int first, int second) { return static_cast<uint16_t>(first << 8 | second); };
  // An odd number of source bytes can leave one over for the last new byte; white then fills the
  // lower half of its word.
  const ptrdiff_t pairs = std::min(out_bytes, source_bytes / 2);
  for (ptrdiff_t i = 0; i < pairs; ++i) {
    out[i] = HalveBlocks<kRule>(word(upper[2 * i], upper[2 * i + 1]), word(lower[2 * i], lower[2 * i + 1]));
  }
  if (pairs < out_bytes)
    out[pairs] = HalveBlocks<kRule>(word(upper[2 * pairs], kWhite), word(lower[2 * pairs], kWhite));
}

Result<Image> CreateReduced(ImageView image, int factor) {
  if (!image.is_bitonal() || factor < 1 || factor > std::min(image.width(), image.height())) return kInvalidParameter;
  return Image({image.width() / factor, image.height() / factor}, PixelFormat::kBitonal,
               {image.x_dpi() / factor, image.y_dpi() / factor}, kWhite);
}

template <BlackWhen kRule>
Result<Image> Halve(ImageView image) {
  YELM_ASSIGN(Image half, CreateReduced(image, 2));
  // The bits below the last pixel are whitened, because an odd last source column would otherwise
  // leave its colour there. A source 11 wide gives 5 pixels, so the mask is 0x07.
  const auto padding = static_cast<uint8_t>(PixelBit(half.width() - 1) - 1);
  for (int y = 0; y < half.height(); ++y) {
    HalveRowPair<kRule>(image.row(2 * y), image.row(2 * y + 1), image.row_bytes(), half.row(y), half.row_bytes());
    half.row(y)[half.row_bytes() - 1] |= padding;
  }
  return half;
}

int EnlargedLength(int length, int factor, int original) {
  // 101 halved is 50, so 50 with an original of 101 returns to 101. With an original of 0 or 103
  // it becomes 100.
  return original / factor == length ? original : MulDiv(length, factor, 1);
}

}  // namespace

Result<Image> SubsampleBitonalByTwo(ImageView image) { return Halve<BlackWhen::kFirstIs>(image); }
Result<Image> HalveBitonalImage(ImageView image) { return Halve<BlackWhen::kHalfIs>(image); }
Result<Image> HalveBitonalAnyBlack(ImageView image) { return Halve<BlackWhen::kAnyIs>(image); }

Result<Image> ReduceBitonalByInteger(ImageView image, int factor) {
  if (image.is_bitonal() && factor == 1) return CopyImageRecord(image);
  if (factor == 2) return HalveBitonalImage(image);
  YELM_ASSIGN(Image reduced, CreateReduced(image, factor));
  Vector<int64_t> black(reduced.width());
  for (int y = 0; y < reduced.height(); ++y) {
    std::ranges::fill(black, 0);
    for (int k = 0; k < factor; ++k) {
      // Only columns of whole blocks are scanned, which keeps x within `black`.
      ForEachBlackRun(image.row(y * factor + k), reduced.width() * factor, [&](Span run) {
        // A run is shared out among the blocks it crosses. With a factor of 3, the run from 2 to 7
        // adds 1, 3 and 2 to blocks 0, 1 and 2.
        for (int x = run.first / factor; x * factor <= run.last; ++x) {
          black[x] += run.ClippedTo({x * factor, (x + 1) * factor - 1}).length();
        }
      });
    }
    for (int x = 0; x < reduced.width(); ++x) {
      // For a factor of 3 this takes 5 of 9 pixels, for 4 it takes 9 of 16.
      if (black[x] > Square<int64_t>(factor) / 2) SetBlack(reduced.row(y), x);
    }
  }
  return reduced;
}

Result<Image> EnlargeBitonalByInteger(ImageView image, int factor, Size original) {
  if (!image.is_bitonal() || image.empty() || factor < 1) return kInvalidParameter;
  const Size size{EnlargedLength(image.width(), factor, original.width),
                  EnlargedLength(image.height(), factor, original.height)};
  Image enlarged(size, PixelFormat::kBitonal, {MulDiv(image.x_dpi(), factor, 1), MulDiv(image.y_dpi(), factor, 1)},
                 kWhite);
  for (int y = 0; y < size.height; ++y) {
    // The rows of a block repeat its first one, and rows beyond the last whole block repeat the
    // row above. Row 0 is always painted, since the image is not empty.
    if (y % factor != 0 || y / factor == image.height()) {
      std::memcpy(enlarged.row(y), enlarged.row(y - 1), enlarged.row_bytes());
      continue;
    }
    ForEachBlackRun(image.row(y / factor), image.width(), [&](Span run) {
      // A run that touches the last column is drawn to the new edge, which also fills the columns
      // restored from `original`.
      const int end = run.last + 1 == image.width() ? size.width : (run.last + 1) * factor;
      BlackenRowSegment(enlarged, y, {run.first * factor, end - 1});
    });
  }
  return enlarged;
}

Result<Image> StretchBitonalRows(ImageView image) {
  if (!image.is_bitonal()) return kBadPixelFormat;
  const auto [x_dpi, y_dpi] = image.resolution();
  if (y_dpi < 1 || y_dpi >= x_dpi) return kBadResolution;
  Image stretched =
      Image::Uninitialised({image.width(), MulDiv(image.height(), x_dpi, y_dpi)}, image.format(), {x_dpi, x_dpi});
  for (int y = 0; y < stretched.height(); ++y) {
    // At 200 by 100 dpi, new rows 0 to 3 come from rows 0, 0, 1 and 1. The height was rounded
    // down, so the source row stays inside the image.
    std::memcpy(stretched.row(y), image.row(MulDiv(y, y_dpi, x_dpi)), image.row_bytes());
  }
  return stretched;
}

}  // namespace yelm
