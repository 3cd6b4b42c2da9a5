#include "imaging/turning/quarter_turns.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "core/arithmetic.h"
#include "core/containers.h"
#include "imaging/channel_dispatch.h"

namespace yelm {
namespace {

// A strip of this many rows is read column by column while its cache lines stay loaded.
constexpr int kStripRows = 256;

constexpr std::array<uint8_t, 256> kReversedBits = [] {
  std::array<uint8_t, 256> table{};
  for (int byte = 0; byte < 256; ++byte) {
    for (int bit = 0; bit < 8; ++bit) table[byte] |= ((byte >> bit) & 1) << (7 - bit);
  }
  return table;
}();

// The same pixels, seen bottom row first. Every quarter turn is a transposition from or into such a view.
class UpsideDown {
 public:
  explicit UpsideDown(ImageView image) : image_(image), rows_(image.height()) {
    for (int y = 0; y < image.height(); ++y) rows_[y] = const_cast<uint8_t*>(image.row(image.height() - 1 - y));
  }
  MutableImageView view() const {
    return {rows_.data(), image_.size(), image_.stride(), image_.format(), image_.resolution()};
  }

 private:
  ImageView image_;
  Vector<uint8_t*> rows_;
};

// Eight rows of eight bits, the first row in the highest byte. Swaps ever larger squares across the diagonal.
constexpr uint64_t TransposeBitBlock(uint64_t block) {
  const auto exchange = [&block](uint64_t mask, int distance) {
    const uint64_t differing = (block ^ (block >> distance)) & mask;
    block ^= differing ^ (differing << distance);
  };
  exchange(0x00AA00AA00AA00AA, 7);
  exchange(0x0000CCCC0000CCCC, 14);
  exchange(0x00000000F0F0F0F0, 28);
  return block;
}

void TransposeBitonal(ImageView source, MutableImageView target) {
  constexpr uint64_t kWhiteBlock = ~uint64_t{0};
  FillImageRecord(target, kWhite);
  const int row_bytes = source.row_bytes();
  const Bytes white_row(row_bytes, kWhite);
  for (int group = 0; group < target.row_bytes(); ++group) {
    const uint8_t* rows[8];
    for (int k = 0; k < 8; ++k)
      rows[k] = 8 * group + k < source.height() ? source.row(8 * group + k) : white_row.data();
    for (int byte = 0; byte < row_bytes; ++byte) {
      uint64_t block = 0;
      for (const uint8_t* row : rows) block = block << 8 | row[byte];
      if (block == kWhiteBlock) continue;
      block = TransposeBitBlock(block);
      const int columns = std::min(8, source.width() - 8 * byte);
      for (int k = 0; k < columns; ++k) target.row(8 * byte + k)[group] = static_cast<uint8_t>(block >> (56 - 8 * k));
    }
  }
}

// Four columns at a time, so that each source row gives a run of bytes that it has just loaded.
constexpr int kColumnsAtOnce = 4;

template <int kChannels>
void TransposeColumns(const uint8_t* const* rows, int height, int offset, std::span<uint8_t* const> outs,
                      bool by_words) {
  const int last = height - 1;
  int y = 0;
  // A word is cheaper to move than three bytes; the next pixel overwrites the byte too many. The last column of a
  // row has no byte after it to read.
  if (kChannels == 3 && by_words) {
    for (; y < last; ++y) {
      const uint8_t* in = rows[y] + offset;
      for (size_t k = 0; k < outs.size(); ++k)
        std::memcpy(outs[k] + y * kChannels, in + k * kChannels, sizeof(uint32_t));
    }
  }
  for (; y <= last; ++y) {
    const uint8_t* in = rows[y] + offset;
    for (size_t k = 0; k < outs.size(); ++k) std::memcpy(outs[k] + y * kChannels, in + k * kChannels, kChannels);
  }
}

template <int kChannels>
void TransposeStrip(ImageView strip, MutableImageView target, int target_column) {
  const uint8_t* const* rows = strip.row_table();
  for (int x = 0; x < strip.width(); x += kColumnsAtOnce) {
    const int columns = std::min(kColumnsAtOnce, strip.width() - x);
    std::array<uint8_t*, kColumnsAtOnce> outs{};
    for (int k = 0; k < columns; ++k) outs[k] = target.pixel(target_column, x + k);
    const bool by_words = x + columns < strip.width();
    TransposeColumns<kChannels>(rows, strip.height(), x * kChannels, std::span(outs.data(), columns), by_words);
  }
}

void Transpose(ImageView source, MutableImageView target) {
  if (source.is_bitonal()) return TransposeBitonal(source, target);
  for (int top = 0; top < source.height(); top += kStripRows) {
    const ImageView strip = source.Rows({top, std::min(top + kStripRows, source.height()) - 1});
    WithChannels(source, [&](auto channels) { TransposeStrip<channels>(strip, target, top); });
  }
}

Image CreateTransposedLike(ImageView image) {
  return Image::Uninitialised({image.height(), image.width()}, image.format(), {image.y_dpi(), image.x_dpi()});
}

void MirrorBitonalRow(const uint8_t* in, uint8_t* out, int width) {
  const int last = (width - 1) / 8;
  const int padding = -width & 7;
  for (int byte = 0; byte <= last; ++byte) {
    const int following = byte < last ? kReversedBits[in[last - byte - 1]] : kWhite;
    out[byte] = static_cast<uint8_t>((kReversedBits[in[last - byte]] << 8 | following) >> (8 - padding));
  }
}

template <int kChannels>
YELM_VECTORISED void MirrorPixels(const uint8_t* __restrict in, uint8_t* __restrict out, ptrdiff_t width) {
  for (ptrdiff_t x = 0; x < width; ++x) std::memcpy(out + x * kChannels, in + (width - 1 - x) * kChannels, kChannels);
}

void MirrorRow(ImageView image, int y, uint8_t* out) {
  if (image.is_bitonal()) return MirrorBitonalRow(image.row(y), out, image.width());
  WithChannels(image, [&](auto channels) { MirrorPixels<channels>(image.row(y), out, image.width()); });
}

Image TurnByHalf(ImageView image) {
  Image turned = Image::Uninitialised(image.size(), image.format(), image.resolution());
  for (int y = 0; y < turned.height(); ++y) MirrorRow(image, image.height() - 1 - y, turned.row(y));
  return turned;
}

}  // namespace

Image RotateImageQuarterTurns(ImageView image, Turn turn) {
  if (image.empty() || turn == Turn::kNone) return CopyImageRecord(image);
  if (turn == Turn::kHalf) return TurnByHalf(image);
  if (turn == Turn::kThreeQuarters) return RotateQuarterAndFlip(UpsideDown(image).view());
  Image turned = CreateTransposedLike(image);
  Transpose(image, UpsideDown(turned).view());
  return turned;
}

Image RotateQuarterAndFlip(ImageView image) {
  Image transposed = CreateTransposedLike(image);
  Transpose(image, transposed);
  return transposed;
}

void FlipImageVertically(MutableImageView image) {
  for (int y = 0; y < image.height() / 2; ++y) {
    std::swap_ranges(image.row(y), image.row(y) + image.row_bytes(), image.row(image.height() - 1 - y));
  }
}

Image FlippedVertically(ImageView image) { return CopyImageRecord(UpsideDown(image).view()); }

void MirrorImageHorizontally(MutableImageView image) {
  Bytes mirrored(image.row_bytes());
  for (int y = 0; y < image.height(); ++y) {
    MirrorRow(image, y, mirrored.data());
    std::copy(mirrored.begin(), mirrored.end(), image.row(y));
  }
}

void ReverseBitOrder(std::span<uint8_t> bytes) {
  for (uint8_t& byte : bytes) byte = kReversedBits[byte];
}

}  // namespace yelm
