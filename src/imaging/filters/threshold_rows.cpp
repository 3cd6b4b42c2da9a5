/*
 * Turns rows of grey levels into packed bits by comparing them with thresholds, and computes the
 * gradients, sums and masks that can decide where a local threshold applies. Thresholding goes in
 * pieces of 64 pixels: a repeating pattern supplies the thresholds, the local contrast variant
 * replaces those under the mask with ones derived from the surrounding window, and a shared
 * routine compares and packs. The gradient helpers form a chain of their own, from gradients
 * through sums over rows to a running window that yields a byte mask.
 */
#include "imaging/filters/threshold_rows.h"

#include <cstdlib>
#include <cstring>

#include "core/arithmetic.h"
#include "core/image.h"
#include "imaging/bitonal/bit_fields.h"

namespace yelm {
namespace {

// Rows are thresholded in pieces whose work arrays fit the stack, and which can be skipped when nothing is masked.
constexpr int kPiece = 64;
constexpr int kMaxReach = 3;
constexpr int kUnmaskedEnds = 3;  // columns

using Piece = std::array<uint8_t, kPiece>;

// Hands out, piece by piece, a pattern of whole groups of eight that repeats for ever.
class RepeatingThresholds {
 public:
  explicit RepeatingThresholds(ByteSpan pattern) : pattern_(pattern.first(pattern.size() / 8 * 8)) {}

  // The position carries over between calls, so the pattern runs on across pieces. With 24
  // thresholds, a piece uses up eight groups of eight and the next one starts at offset 16. An
  // empty pattern gives zeros.
  Piece Next() {
    Piece piece{};
    for (int i = 0; i < kPiece && !pattern_.empty(); i += 8) {
      std::memcpy(&piece[i], &pattern_[offset_], 8);
      offset_ = offset_ + 8 < Count(pattern_) ? offset_ + 8 : 0;
    }
    return piece;
  }

 private:
  ByteSpan pattern_;
  int offset_ = 0;
};

// Writes whole bytes. For a count of 12 the last four flags keep their initial 1, so the spare
// bits come out set for kAtMostThreshold and, after the inversion, clear for kAboveThreshold.
void PackPiece(const uint8_t* levels, int count, const Piece& thresholds, SetBitsWhere where, uint8_t* bits) {
  Piece at_most;
  at_most.fill(1);
  for (int i = 0; i < count; ++i) at_most[i] = levels[i] <= thresholds[i];
  const uint8_t inversion = where == SetBitsWhere::kAboveThreshold ? 0xFF : 0;
  for (int i = 0; i < count; i += 8) bits[i / 8] = PackEightFlags(&at_most[i]) ^ inversion;
}

// The extremes, over the rows of the window, of a piece's columns and of kMaxReach more on either side.
struct ColumnExtremes {
  std::array<uint8_t, kPiece + 2 * kMaxReach> lowest;
  std::array<uint8_t, kPiece + 2 * kMaxReach> highest{};

  ColumnExtremes(const LocalContrastRow& row, int start) {
    // Columns beyond the ends of the row keep 255 as their lowest and 0 as their highest, so they
    // never influence a window.
    lowest.fill(kWhite);
    const Span columns = Span{start - kMaxReach, start + kPiece + kMaxReach - 1}.ClippedTo({0, row.width - 1});
    uint8_t* low = &lowest[columns.first - start + kMaxReach];
    uint8_t* high = &highest[columns.first - start + kMaxReach];
    for (const uint8_t* window_row : row.window) {
      const uint8_t* levels = window_row + columns.first;
      for (int i = 0; i < columns.length(); ++i) {
        low[i] = std::min(low[i], levels[i]);
        high[i] = std::max(high[i], levels[i]);
      }
    }
  }
};

void ApplyLocalThresholds(const LocalContrastRow& row, int start, int count, Piece& thresholds) {
  const ColumnExtremes columns(row, start);
  // The window is square: seven rows go with three columns on either side, and five rows with two.
  // Index i + kMaxReach of the extremes is column i of the piece, so the shifts are centred on
  // kMaxReach.
  const int reach = Count(row.window) == 2 * kMaxReach + 1 ? kMaxReach : kMaxReach - 1;
  Piece lowest;
  Piece highest{};
  lowest.fill(kWhite);
  for (int shift = kMaxReach - reach; shift <= kMaxReach + reach; ++shift) {
    for (int i = 0; i < kPiece; ++i) {
      lowest[i] = std::min(lowest[i], columns.lowest[i + shift]);
      highest[i] = std::max(highest[i], columns.highest[i + shift]);
    }
  }
  const auto contrast = static_cast<uint16_t>(row.contrast);
  const uint8_t* mask = row.mask + start;
  for (int i = 0; i < count; ++i) {
    // The share of the range moves from `contrast` towards a half as the minimum rises to mid-grey.
    const auto share = static_cast<uint16_t>(contrast + lowest[i] - (static_cast<uint16_t>(contrast * lowest[i]) >> 7));
    // For contrast 64, minimum 64 and maximum 192 the share is 64 + 64 - 32 = 96, the rise 96 *
    // 128 / 256 = 48 and the threshold 112. A contrast from 0 to 256 keeps the products within 16
    // unsigned bits.
    const auto rise = static_cast<uint16_t>(share * (highest[i] - lowest[i])) >> 8;
    const auto local = static_cast<uint8_t>(std::min<uint16_t>(static_cast<uint16_t>(lowest[i] + rise), kWhite));
    // The mask must be exactly 255 or 0, as it selects bit by bit between the local threshold and
    // the fallback.
    thresholds[i] = static_cast<uint8_t>((local & mask[i]) | (thresholds[i] & ~mask[i]));
  }
}

template <int kHalfWidth>
void MaskWindowsAbove(const int16_t* sums, int count, int limit, uint8_t* __restrict mask) {
  for (int x = kUnmaskedEnds; x < count - kUnmaskedEnds; ++x) {
    int window = 0;
    for (int k = -kHalfWidth; k <= kHalfWidth; ++k) window += sums[x + k];
    mask[x] = window > limit ? 255 : 0;
  }
}

}  // namespace

void ApplyLutRowSimd(ByteSpan source, const std::array<uint8_t, 256>* table, uint8_t* target) {
  std::ranges::transform(source, target, [table](uint8_t level) { return table != nullptr ? (*table)[level] : level; });
}

YELM_VECTORISED void PackThresholdBitsSimd(ByteSpan levels, ByteSpan thresholds, SetBitsWhere where, uint8_t* bits) {
  RepeatingThresholds repeating(thresholds);
  for (int start = 0; start < Count(levels); start += kPiece) {
    PackPiece(&levels[start], std::min(kPiece, Count(levels) - start), repeating.Next(), where, bits + start / 8);
  }
}

void ExpandBitsToMaskBytes(std::span<uint8_t> mask, const uint8_t* bits) {
  for (int x = 0; x < Count(mask); ++x) mask[x] = IsBlack(bits, x) ? 255 : 0;
}

YELM_VECTORISED void ComputeGradientRow(std::span<int16_t> gradients, const uint8_t* above, const uint8_t* row,
                                        const uint8_t* below) {
  const auto weighted = [](uint8_t a, uint8_t b, uint8_t c) { return (a & 0xFE) + 2 * (b & 0xFE) + (c & 0xFE); };
  const auto distance = [](int a, int b) { return static_cast<int16_t>(std::abs(static_cast<int16_t>(a - b))); };
  int16_t* __restrict out = gradients.data();
  // Both ends lack a neighbour, so a row of fewer than three pixels gets nothing.
  for (ptrdiff_t x = 1; x < Count(gradients) - 1; ++x) {
    const int16_t down =
        distance(weighted(above[x - 1], above[x], above[x + 1]), weighted(below[x - 1], below[x], below[x + 1]));
    const int16_t across =
        distance(weighted(above[x - 1], row[x - 1], below[x - 1]), weighted(above[x + 1], row[x + 1], below[x + 1]));
    // Beside a vertical edge from 0 to 200, `across` is 4 * 200 = 800 and `down` is 0, which gives
    // 400. Each magnitude is at most 4 * 254 = 1016, so the sum fits 16 bits.
    out[x] = static_cast<int16_t>(static_cast<int16_t>(down + across) >> 1);
  }
}

YELM_VECTORISED void SumFourRows(std::span<int16_t> sums, const std::array<const int16_t*, 4>& rows) {
  if (sums.empty()) return;
  for (size_t x = 0; x < sums.size(); ++x)
    sums[x] = static_cast<int16_t>(rows[0][x] + rows[1][x] + rows[2][x] + rows[3][x]);
  // ComputeGradientRow does not write column 0, so a sum of its rows would mean nothing there.
  sums[0] = 0;
}

YELM_VECTORISED void UpdateRunningSums(std::span<int16_t> sums, const int16_t* added, const int16_t* removed,
                                       int half_width, int threshold, uint8_t* mask) {
  // The sums persist from call to call, so each row added must later be removed exactly once, with
  // the same values.
  for (size_t x = 0; x < sums.size(); ++x) sums[x] = static_cast<int16_t>(sums[x] + added[x] - removed[x]);
  const bool narrow = half_width == 1;
  // The first masked column is 3, so windows of half width 1 start at column 2 and those of half
  // width 2 at column 1.
  std::fill_n(sums.begin(), std::min(Count(sums), narrow ? 2 : 1), 0);  // no window reaches these
  if (narrow) {
    MaskWindowsAbove<1>(sums.data(), Count(sums), MulDiv(threshold, 2, 1), mask);
  } else {
    MaskWindowsAbove<2>(sums.data(), Count(sums), MulDiv(threshold, 2, 1), mask);
  }
}

YELM_VECTORISED void ThresholdLocalContrast(const LocalContrastRow& row, uint8_t* bits) {
  RepeatingThresholds fallback(row.fallback);
  for (int start = 0; start < row.width; start += kPiece) {
    const int count = std::min(kPiece, row.width - start);
    // Taken even if the whole piece turns out to be masked, since skipping a call would shift the
    // pattern for the rest of the row.
    Piece thresholds = fallback.Next();
    uint8_t any_masked = 0;
    for (int i = 0; i < count; ++i) any_masked |= row.mask[start + i];
    if (any_masked != 0) ApplyLocalThresholds(row, start, count, thresholds);
    PackPiece(row.levels + start, count, thresholds, SetBitsWhere::kAtMostThreshold, bits + start / 8);
  }
}

RowHistograms BuildRowHistogramsSimd(ByteSpan row) {
  RowHistograms histograms;
  for (size_t x = 0; x < row.size(); ++x) {
    ++histograms.levels[row[x] / 2];
    // Levels 200 and 150 two places apart count in bin 25. The first two pixels have no partner.
    if (x >= 2) ++histograms.differences[std::abs(row[x] - row[x - 2]) / 2];
  }
  return histograms;
}

}  // namespace yelm
