/*
 * Resamples by weighted sums of whole source pixels. CreateResampled checks the ratios and
 * allocates the result, AreaWeights works out once for an axis which source pixels a new one
 * covers and by how much, and the summing functions apply these weights down columns or along
 * rows. DivideSums turns the sums into bytes at the very end. With both axes, the undivided sums
 * of the first pass feed the second, so rounding happens once.
 */
#include "imaging/scaling/area_resampling.h"

#include "core/arithmetic.h"
#include "core/containers.h"
#include "imaging/channel_dispatch.h"

namespace yelm {
namespace {

// 255 times this still fits an int.
constexpr int kMaxTotalWeight = 1 << 23;

// For each new pixel along an axis, its overlaps with the source pixels; they add up to the ratio's `from`. All pixels
// have the same number of weights, some of them 0, so that the loops over them do not branch.
class AreaWeights {
 public:
  // Lengths are measured in units in which a source pixel is `to` long and a new one `from`, so
  // overlaps are whole numbers. For 3 to 2, new pixel 0 covers units 0 to 3 and takes weights 2
  // and 1 from source pixels 0 and 1; new pixel 1 covers 3 to 6 and takes 1 and 2 from pixels 1
  // and 2.
  AreaWeights(ScaleRatio ratio, int source_length, int new_length) : first_(new_length) {
    const auto start = [&](int i) { return int64_t{i} * ratio.from; };
    for (int i = 0; i < new_length; ++i) {
      taps_ = std::max(taps_, static_cast<int>((start(i + 1) - 1) / ratio.to - start(i) / ratio.to + 1));
    }
    weights_.reserve(static_cast<size_t>(new_length) * taps_);
    for (int i = 0; i < new_length; ++i) {
      // Near the end the window moves back so that its equal number of weights does not reach past
      // the source. The pixels that this adds in front have no overlap and get 0. It relies on a
      // new length that was rounded down.
      first_[i] = std::min(static_cast<int>(start(i) / ratio.to), source_length - taps_);
      for (int64_t k = first_[i]; k < first_[i] + taps_; ++k) {
        const int64_t overlap = std::min(start(i + 1), (k + 1) * ratio.to) - std::max(start(i), k * ratio.to);
        weights_.push_back(static_cast<int>(std::max<int64_t>(overlap, 0)));
      }
    }
  }

  int length() const { return Count(first_); }
  int taps() const { return taps_; }
  int first(int i) const { return first_[i]; }
  const int* weights(int i) const { return weights_.data() + i * taps_; }

 private:
  int taps_ = 1;
  Vector<int> first_;
  Vector<int> weights_;
};

YELM_VECTORISED void SumDownColumns(const uint8_t* const* rows, const int* weights, int taps, int* __restrict sums,
                                    int count) {
  // The first row assigns instead of adding, so the caller need not clear the sums between rows.
  for (int i = 0; i < count; ++i) sums[i] = weights[0] * rows[0][i];
  for (int k = 1; k < taps; ++k) {
    // A weight of 0 here saves a pass over a whole row.
    if (weights[k] == 0) continue;
    for (int i = 0; i < count; ++i) sums[i] += weights[k] * rows[k][i];
  }
}

void SumForRow(ImageView image, const AreaWeights& rows, int y, Vector<int>& sums) {
  SumDownColumns(image.row_table() + rows.first(y), rows.weights(y), rows.taps(), sums.data(), Count(sums));
}

// A kTaps of 0 stands for any number.
template <int kChannels, int kTaps, typename Sample>
void SumAlongRow(const Sample* __restrict row, const AreaWeights& columns, int* __restrict sums) {
  // A fixed kTaps must equal columns.taps(), as `weights` advances by it from one new pixel to the
  // next.
  const int taps = kTaps > 0 ? kTaps : columns.taps();
  const int* weights = columns.weights(0);
  for (int x = 0; x < columns.length(); ++x, weights += taps, sums += kChannels) {
    const Sample* covered = row + columns.first(x) * kChannels;
    int pixel[kChannels] = {};
    for (int k = 0; k < taps; ++k) {
      for (int c = 0; c < kChannels; ++c) pixel[c] += weights[k] * covered[k * kChannels + c];
    }
    for (int c = 0; c < kChannels; ++c) sums[c] = pixel[c];
  }
}

template <typename Sample>
void SumForColumns(ImageView layout, const Sample* row, const AreaWeights& columns, Vector<int>& sums) {
  // `layout` only supplies the number of channels. The samples come from `row`, which holds either
  // image bytes or the sums of an earlier pass. The common small numbers of taps get loops of
  // fixed length.
  WithChannels(layout, [&](auto channels) {
    if (columns.taps() == 2) return SumAlongRow<channels, 2>(row, columns, sums.data());
    if (columns.taps() == 3) return SumAlongRow<channels, 3>(row, columns, sums.data());
    if (columns.taps() == 4) return SumAlongRow<channels, 4>(row, columns, sums.data());
    SumAlongRow<channels, 0>(row, columns, sums.data());
  });
}

// An exact integer division: the added half keeps the product clear of whole numbers, where its error would matter.
YELM_VECTORISED void DivideSums(const int* __restrict sums, int count, int divisor, MeanRounding rounding,
                                uint8_t* __restrict means) {
  // With a divisor of 3, a sum of 5 gives 5.5 / 3, so 1, when rounding down, and 6.5 / 3, so 2,
  // when rounding to the nearest.
  const double offset = (rounding == MeanRounding::kNearest ? divisor / 2 : 0) + 0.5;
  const double reciprocal = 1.0 / divisor;
  for (int i = 0; i < count; ++i) means[i] = static_cast<uint8_t>(static_cast<int>((sums[i] + offset) * reciprocal));
}

Result<Image> CreateResampled(ImageView image, ScaleRatio x, ScaleRatio y) {
  if (image.is_bitonal() || std::min({x.from, x.to, y.from, y.to}) < 1) return kInvalidParameter;
  // The weights of a new pixel add up to this product. An axis that is not scaled contributes 1;
  // with both axes scaled alike, `from` can be at most 2896.
  if (int64_t{x.from} * y.from > kMaxTotalWeight) return kBadSize;
  const Size size{MulDiv(image.width(), x.to, x.from), MulDiv(image.height(), y.to, y.from)};
  if (size.width < 1 || size.height < 1) return kInvalidParameter;
  return Image::Uninitialised(size, image.format(),
                              {MulDiv(image.x_dpi(), x.to, x.from), MulDiv(image.y_dpi(), y.to, y.from)});
}

}  // namespace

Result<Image> ResampleAxis(ImageView image, Axis axis, ScaleRatio ratio, MeanRounding rounding) {
  const bool horizontal = axis == Axis::kHorizontal;
  YELM_ASSIGN(Image scaled, horizontal ? CreateResampled(image, ratio, {}) : CreateResampled(image, {}, ratio));
  const AreaWeights weights = horizontal ? AreaWeights(ratio, image.width(), scaled.width())
                                         : AreaWeights(ratio, image.height(), scaled.height());
  // One sum for each byte of a new row, since channels are averaged separately.
  Vector<int> sums(scaled.row_bytes());
  for (int y = 0; y < scaled.height(); ++y) {
    if (horizontal) {
      SumForColumns(image, image.row(y), weights, sums);
    } else {
      SumForRow(image, weights, y, sums);
    }
    DivideSums(sums.data(), Count(sums), ratio.from, rounding, scaled.row(y));
  }
  return scaled;
}

Result<Image> ResampleBothAxes(ImageView image, ScaleRatio ratio) {
  YELM_ASSIGN(Image scaled, CreateResampled(image, ratio, ratio));
  const AreaWeights columns(ratio, image.width(), scaled.width());
  const AreaWeights rows(ratio, image.height(), scaled.height());
  // Holds a row that is already summed vertically but still has the source's width.
  Vector<int> column_sums(image.row_bytes());
  Vector<int> sums(scaled.row_bytes());
  for (int y = 0; y < scaled.height(); ++y) {
    SumForRow(image, rows, y, column_sums);
    SumForColumns(image, column_sums.data(), columns, sums);
    // Each pass multiplies the total weight by `from`, hence the square: for 3 to 2 the weights
    // add up to 9.
    DivideSums(sums.data(), Count(sums), Square(ratio.from), MeanRounding::kDown, scaled.row(y));
  }
  return scaled;
}

}  // namespace yelm
