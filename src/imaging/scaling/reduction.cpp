#include "imaging/scaling/reduction.h"

#include <cstring>

#include "core/arithmetic.h"
#include "core/containers.h"
#include "imaging/channel_dispatch.h"

namespace yelm {
namespace {

// Up to this factor the sum of a block fits 16 bits.
constexpr int kMaxFastFactor = 16;

Result<Image> CreateReduced(ImageView image, int factor, PartialBlocks partial) {
  if (image.is_bitonal() || factor < 1) return kInvalidParameter;
  const auto reduced = [&](int length) {
    return partial == PartialBlocks::kKeep ? DivideRoundingUp(length, factor) : length / factor;
  };
  const Size size{reduced(image.width()), reduced(image.height())};
  if (size.width < 1 || size.height < 1) return kInvalidParameter;
  return Image::Uninitialised(size, image.format(), {image.x_dpi() / factor, image.y_dpi() / factor});
}

YELM_VECTORISED void SumRows(const uint8_t* const* rows, int row_count, uint16_t* __restrict sums, int count) {
  const uint8_t* first = rows[0];
  const uint8_t* second = rows[1];
  for (int i = 0; i < count; ++i) sums[i] = static_cast<uint16_t>(first[i] + second[i]);
  for (int y = 2; y < row_count; ++y) {
    const uint8_t* row = rows[y];
    for (int i = 0; i < count; ++i) sums[i] = static_cast<uint16_t>(sums[i] + row[i]);
  }
}

// The mean of the block that starts at each sample, although only every kFactor-th pixel's is wanted: in vectors that
// is cheaper than picking first.
template <int kFactor>
YELM_VECTORISED void AverageWindows(const uint16_t* __restrict sums, ptrdiff_t channels, uint8_t* __restrict means,
                                    ptrdiff_t count) {
  for (ptrdiff_t i = 0; i < count; ++i) {
    uint16_t sum = kFactor * kFactor / 2;
    for (int k = 0; k < kFactor; ++k) sum = static_cast<uint16_t>(sum + sums[i + k * channels]);
    means[i] = static_cast<uint8_t>(sum / (kFactor * kFactor));
  }
}

template <int kChannels, int kFactor>
YELM_VECTORISED void PickPixels(const uint8_t* __restrict in, uint8_t* __restrict out, ptrdiff_t width) {
  // A word is cheaper to move than three bytes; the next pixel overwrites the byte too many.
  constexpr int kMoved = kChannels + (kChannels == 3 ? 1 : 0);
  const ptrdiff_t last = width - 1;
  for (ptrdiff_t x = 0; x < last; ++x) std::memcpy(out + x * kChannels, in + x * kChannels * kFactor, kMoved);
  std::memcpy(out + last * kChannels, in + last * kChannels * kFactor, kChannels);
}

template <int kFactor>
void AverageWholeBlocks(ImageView image, Size blocks, MutableImageView reduced) {
  Vector<uint16_t> sums(image.row_bytes());
  Bytes means(image.row_bytes() - (kFactor - 1) * image.channels());
  for (int y = 0; y < blocks.height; ++y) {
    SumRows(image.row_table() + y * kFactor, kFactor, sums.data(), Count(sums));
    AverageWindows<kFactor>(sums.data(), image.channels(), means.data(), Count(means));
    WithChannels(image,
                 [&](auto channels) { PickPixels<channels, kFactor>(means.data(), reduced.row(y), blocks.width); });
  }
}

void AverageWholeBlocks(ImageView image, int factor, Size blocks, MutableImageView reduced) {
  const int channels = image.channels();
  Vector<uint16_t> sums(image.row_bytes());
  for (int y = 0; y < blocks.height; ++y) {
    SumRows(image.row_table() + y * factor, factor, sums.data(), Count(sums));
    for (int x = 0; x < blocks.width; ++x) {
      for (int c = 0; c < channels; ++c) {
        int sum = Square(factor) / 2;
        for (int k = 0; k < factor; ++k) sum += sums[(x * factor + k) * channels + c];
        reduced.pixel(x, y)[c] = static_cast<uint8_t>(sum / Square(factor));
      }
    }
  }
}

// Returns how many columns and rows of the result it has filled.
Size AverageWholeBlocksFast(ImageView image, int factor, MutableImageView reduced) {
  const Size blocks{image.width() / factor, image.height() / factor};
  if (factor > kMaxFastFactor || blocks.width == 0 || blocks.height == 0) return {};
  if (factor == 2) {
    AverageWholeBlocks<2>(image, blocks, reduced);
  } else if (factor == 3) {
    AverageWholeBlocks<3>(image, blocks, reduced);
  } else if (factor == 4) {
    AverageWholeBlocks<4>(image, blocks, reduced);
  } else if (factor == 6) {
    AverageWholeBlocks<6>(image, blocks, reduced);
  } else {
    AverageWholeBlocks(image, factor, blocks, reduced);
  }
  return blocks;
}

struct BlockSum {
  std::array<int64_t, 4> channels{};
  int64_t count = 0;

  void StoreMean(bool rounded, MutableImageView reduced, int x, int y) const {
    for (int c = 0; c < reduced.channels(); ++c) {
      reduced.pixel(x, y)[c] =
          static_cast<uint8_t>((channels[c] + (rounded ? count / 2 : 0)) / std::max<int64_t>(count, 1));
    }
  }
};

// An empty mask admits every pixel.
BlockSum SumBlock(ImageView image, ImageView mask, int factor, PixelPoint block) {
  const int left = block.x * factor;
  const int top = block.y * factor;
  const int right = left + std::min(factor, image.width() - left);
  const int bottom = top + std::min(factor, image.height() - top);
  BlockSum sum;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      if (!mask.empty() && IsBlack(mask.row(y), x)) continue;
      ++sum.count;
      for (int c = 0; c < image.channels(); ++c) sum.channels[c] += image.pixel(x, y)[c];
    }
  }
  return sum;
}

}  // namespace

Result<Image> DownscaleImageByInteger(ImageView image, int factor, PartialBlocks partial) {
  if (factor == 1) return CopyImageRecord(image);
  YELM_ASSIGN(Image reduced, CreateReduced(image, factor, partial));
  const Size done = AverageWholeBlocksFast(image, factor, reduced);
  const bool rounded = factor != 2;  // halving truncates the means of its partial blocks
  for (int y = 0; y < reduced.height(); ++y) {
    for (int x = y < done.height ? done.width : 0; x < reduced.width(); ++x) {
      SumBlock(image, {}, factor, {x, y}).StoreMean(rounded, reduced, x, y);
    }
  }
  return reduced;
}

Result<MaskedImage> DownscaleWithMask(ImageView image, ImageView mask, int factor, PartialBlocks partial) {
  if (!mask.is_bitonal() || mask.size() != image.size()) return kInvalidParameter;
  YELM_ASSIGN(Image reduced, CreateReduced(image, factor, partial));
  Image reduced_mask(reduced.size(), PixelFormat::kBitonal, reduced.resolution(), kWhite);
  for (int y = 0; y < reduced.height(); ++y) {
    for (int x = 0; x < reduced.width(); ++x) {
      const BlockSum sum = SumBlock(image, mask, factor, {x, y});
      sum.StoreMean(true, reduced, x, y);
      if (sum.count == 0) SetBlack(reduced_mask.row(y), x);
    }
  }
  return MaskedImage{std::move(reduced), std::move(reduced_mask)};
}

}  // namespace yelm
