// Each target pixel reads its own place in the source, which no compiler vectorises; hence the intrinsics.
#include "pagegeom/rotation/row_sampling.h"

#if defined(__x86_64__) && !defined(YELM_PLAIN_LOOPS)

#include <immintrin.h>

#include <cstring>

// Enables AVX2 for single functions, so the rest of the file runs on plain x86-64 and
// SampleRunVectorised can test the processor before entering them.
#define YELM_AVX2 __attribute__((target("avx2")))

namespace yelm::row_sampling {
namespace {

using RowTable = const uint8_t* const*;
using Shuffle = std::array<int8_t, 16>;
// A shuffle index with its top bit set writes a zero, used here as the upper byte of a widened
// word.
constexpr int8_t kZeroByte = -1;

template <typename T>
T Load(const void* from) {
  T value;
  std::memcpy(&value, from, sizeof(value));
  return value;
}

YELM_AVX2 __m128i Load16(const void* from) { return _mm_loadu_si128(static_cast<const __m128i*>(from)); }
YELM_AVX2 __m256i Load32(const void* from) { return _mm256_loadu_si256(static_cast<const __m256i*>(from)); }
YELM_AVX2 __m256i LoadHalves(const void* low, const void* high) { return _mm256_set_m128i(Load16(high), Load16(low)); }
// The shuffle works within each 128-bit half, so one order serves both and no byte crosses over.
YELM_AVX2 __m256i Shuffled(__m256i bytes, const Shuffle& order) {
  return _mm256_shuffle_epi8(bytes, _mm256_broadcastsi128_si256(Load16(order.data())));
}

constexpr Shuffle MakeShuffle(auto source_of_byte) {
  Shuffle order{};
  for (int i = 0; i < 16; ++i) order[i] = static_cast<int8_t>(source_of_byte(i));
  return order;
}

// The source around one position.
template <int kChannels>
struct Neighbourhood {
  // Rows and columns passed to At count from the pixel the position falls in, so the cubic kernel
  // starts at -1.
  Neighbourhood(RowTable table, Position at) : rows(table + WholePart(at.y)), offset(WholePart(at.x) * kChannels) {}

  const uint8_t* At(int column, int row) const { return rows[row] + offset + column * kChannels; }

  RowTable rows;
  ptrdiff_t offset;
};

Position Advance(Position& position, Position step) {
  const Position before = position;
  position = {position.x + step.x, position.y + step.y};
  return before;
}

// The fractions of one coordinate in sixteen words, kWords of them for each pixel. Only the low bits of a position
// matter, so the words may wrap.
template <int kWords>
class Fractions {
 public:
  // Each Next covers 16 / kWords pixels, hence the stride. A word wraps at 65536, which is four
  // whole pixels, so the fraction bits stay right.
  YELM_AVX2 Fractions(int64_t start, int64_t step)
      : stride_(_mm256_set1_epi16(static_cast<int16_t>(step * (16 / kWords)))) {
    std::array<int16_t, 16> words{};
    for (int i = 0; i < 16; ++i) words[i] = static_cast<int16_t>(start + i / kWords * step);
    positions_ = Load32(words.data());
  }

  // The fraction bytes times 64.
  YELM_AVX2 __m256i Next() {
    // Bits 6 to 13 are the fraction byte, left in place: position 20000 gives 3584, which is 56 x
    // 64.
    const __m256i fractions = _mm256_and_si256(positions_, _mm256_set1_epi16(255 * 64));
    positions_ = _mm256_add_epi16(positions_, stride_);
    return fractions;
  }

 private:
  __m256i stride_;
  __m256i positions_;
};

YELM_AVX2 __m256i BlendDown(__m256i upper, __m256i lower, __m256i fraction) {
  // Shifting by 7 turns the byte times 64 into byte >> 1, the plain version's weight. The largest
  // product, 255 x 127 = 32385, still fits a signed word.
  const __m256i change = _mm256_mullo_epi16(_mm256_sub_epi16(lower, upper), _mm256_srli_epi16(fraction, 7));
  return _mm256_add_epi16(_mm256_slli_epi16(upper, 6), _mm256_srai_epi16(change, 1));
}

// `upper` and `lower` hold pairs of neighbouring pixels, of kWords bytes each once widened. Each half of the result
// starts with its eight bytes.
template <int kChannels, int kWords>
YELM_AVX2 __m256i BlendBilinear(__m256i upper, __m256i lower, __m256i x_fraction, __m256i y_fraction) {
  // Picks the left or right pixel of each pair and widens it. With three channels the second pair
  // starts at byte 8 and its right pixel at byte 11; the fourth word is ballast that kCompact
  // drops.
  constexpr auto kWiden = [](int neighbour) {
    return MakeShuffle([=](int i) {
      return i % 2 != 0 ? kZeroByte : i / 2 / kWords * 2 * kWords + i / 2 % kWords + neighbour * kChannels;
    });
  };
  static constexpr Shuffle kLeft = kWiden(0);
  static constexpr Shuffle kRight = kWiden(1);
  const __m256i left = BlendDown(Shuffled(upper, kLeft), Shuffled(lower, kLeft), y_fraction);
  const __m256i right = BlendDown(Shuffled(upper, kRight), Shuffled(lower, kRight), y_fraction);
  // The high word of the product is the plain version's shift by 16, as the fraction already
  // carries its factor of 64.
  const __m256i change = _mm256_mulhi_epi16(_mm256_sub_epi16(right, left), x_fraction);
  const __m256i sum = _mm256_add_epi16(_mm256_add_epi16(_mm256_srai_epi16(left, 2), change), _mm256_set1_epi16(8));
  const __m256i words = _mm256_srai_epi16(sum, 4);
  // Unsigned saturation does the work of ClampToByte.
  return _mm256_packus_epi16(words, words);
}

template <int kChannels>
YELM_AVX2 int SampleBilinear(RowTable rows, Run run) {
  constexpr int kWords = kChannels == 1 ? 1 : 4;
  constexpr int kPixels = 16 / kWords;
  using Pair = std::conditional_t<kChannels == 1, uint16_t, uint64_t>;
  using Pairs __attribute__((vector_size(32))) = Pair;
  // For three channels this picks bytes 0, 1, 2, 4, 5, 6 and so on. Bytes 12 to 15 are then
  // leftovers, which the next store or the caller's plain sampling replaces.
  static constexpr Shuffle kCompact = MakeShuffle([](int i) { return i / kChannels * kWords + i % kChannels; });

  Fractions<kWords> x_fractions(run.start.x, run.step.x);
  Fractions<kWords> y_fractions(run.start.y, run.step.y);
  int done = 0;
  // Sixteen bytes are stored, of which three channels fill twelve.
  for (; (run.count - done) * kChannels >= 16; done += kPixels, run.target += kPixels * kChannels) {
    Pairs upper{};
    Pairs lower{};
#pragma GCC unroll 16
    for (int i = 0; i < kPixels; ++i) {
      const Neighbourhood<kChannels> around(rows, Advance(run.start, run.step));
      // With three channels eight bytes are read where six are needed, so the load touches one
      // more column.
      upper[i] = Load<Pair>(around.At(0, 0));
      lower[i] = Load<Pair>(around.At(0, 1));
    }
    const __m256i halves = BlendBilinear<kChannels, kWords>(
        reinterpret_cast<__m256i>(upper), reinterpret_cast<__m256i>(lower), x_fractions.Next(), y_fractions.Next());
    // Joins the first eight bytes of each half in the low 16.
    const __m256i pixels = Shuffled(_mm256_permute4x64_epi64(halves, 0b1000), kCompact);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(run.target), _mm256_castsi256_si128(pixels));
  }
  return done;
}

// The cubic weights in the order that the multiply-add instructions meet the pixels in.
struct alignas(16) PairedWeights {
  std::array<int8_t, 16> across;      // taps 0 and 1 four times, then taps 2 and 3 four times
  std::array<int16_t, 8> upper_rows;  // taps 0 and 1 four times
  std::array<int16_t, 8> lower_rows;
  std::array<int16_t, 8> all_rows;
};

// For fraction byte 128 the taps are -8, 40, 40, -8, so across holds -8, 40 four times and then
// 40, -8 four times.
constexpr auto kPairedWeights = [] {
  std::array<PairedWeights, 256> table{};
  for (int fraction = 0; fraction < 256; ++fraction) {
    const auto& taps = kCubicWeights[fraction];
    for (int i = 0; i < 16; ++i) table[fraction].across[i] = taps[i / 8 * 2 + i % 2];
    for (int i = 0; i < 8; ++i) {
      table[fraction].upper_rows[i] = taps[i % 2];
      table[fraction].lower_rows[i] = taps[2 + i % 2];
      table[fraction].all_rows[i] = taps[i % 4];
    }
  }
  return table;
}();

const PairedWeights& WeightsOf(int64_t coordinate) { return kPairedWeights[FractionByte(coordinate)]; }

// (word + 32) >> 6
YELM_AVX2 __m256i RoundOffWeights(__m256i words) { return _mm256_mulhrs_epi16(words, _mm256_set1_epi16(512)); }

// Two rows' share of the weighted sums of two pixels: a double word for each channel, a half for each pixel.
template <int kChannels>
YELM_AVX2 __m256i SumRowPair(Neighbourhood<kChannels> first, Neighbourhood<kChannels> second, int row, __m256i across,
                             __m256i down) {
  // Puts taps 0 and 1 of each channel side by side, then taps 2 and 3, to match the order of
  // across. For three channels the bytes begin 0, 3, 1, 4, 2, 5. The 16 bytes loaded then touch
  // two columns beyond the four taps, which is why kVectorOverreach cannot be smaller.
  static constexpr Shuffle kTapPairs = MakeShuffle([](int i) { return (i / 8 * 2 + i % 2) * kChannels + i % 8 / 2; });
  const __m256i upper = Shuffled(LoadHalves(first.At(-1, row), second.At(-1, row)), kTapPairs);
  const __m256i lower = Shuffled(LoadHalves(first.At(-1, row + 1), second.At(-1, row + 1)), kTapPairs);
  const __m256i upper_sums = _mm256_maddubs_epi16(upper, across);
  const __m256i lower_sums = _mm256_maddubs_epi16(lower, across);
  // Adds the two tap pairs of each row and leaves the upper and lower row's sums side by side for
  // each channel, as the multiply-add below needs them.
  const __m256i row_sums =
      _mm256_add_epi16(_mm256_unpacklo_epi16(upper_sums, lower_sums), _mm256_unpackhi_epi16(upper_sums, lower_sums));
  // Rows are rounded before they are weighted, as in the plain version; rounding once at the end
  // could give other bytes.
  return _mm256_madd_epi16(RoundOffWeights(row_sums), down);
}

YELM_AVX2 __m256i SumsToBytes(__m256i sums) {
  // Narrowing first keeps the values: with the weights for fraction byte 128 both ways, the
  // largest sum is 26544, within a signed word.
  const __m256i words = RoundOffWeights(_mm256_packs_epi32(sums, sums));
  return _mm256_packus_epi16(words, words);
}

template <int kChannels>
YELM_AVX2 int SampleCubicColor(RowTable rows, Run run) {
  int done = 0;
  // Four bytes are stored for a pixel, so one more must follow.
  for (; done + 2 < run.count; done += 2, run.target += 2 * kChannels) {
    // The first pixel takes the low half of each vector from here on, the second the high half.
    const Position first = Advance(run.start, run.step);
    const Position second = Advance(run.start, run.step);
    const __m256i across = LoadHalves(&WeightsOf(first.x).across, &WeightsOf(second.x).across);
    const __m256i upper = LoadHalves(&WeightsOf(first.y).upper_rows, &WeightsOf(second.y).upper_rows);
    const __m256i lower = LoadHalves(&WeightsOf(first.y).lower_rows, &WeightsOf(second.y).lower_rows);
    const __m256i bytes =
        SumsToBytes(_mm256_add_epi32(SumRowPair<kChannels>({rows, first}, {rows, second}, -1, across, upper),
                                     SumRowPair<kChannels>({rows, first}, {rows, second}, 1, across, lower)));
    const int pixels[] = {_mm256_extract_epi32(bytes, 0), _mm256_extract_epi32(bytes, 4)};
    std::memcpy(run.target, &pixels[0], 4);
    // With three channels this replaces the stray fourth byte of the store before it, so the order
    // of the two matters.
    std::memcpy(run.target + kChannels, &pixels[1], 4);
  }
  return done;
}

// For each of the four rows around a position, the two weighted sums of neighbouring taps.
YELM_AVX2 __m128i SumGrayTapPairs(RowTable rows, Position at) {
  const Neighbourhood<1> around(rows, at);
  const __m128i square = _mm_setr_epi32(Load<int>(around.At(-1, -1)), Load<int>(around.At(-1, 0)),
                                        Load<int>(around.At(-1, 1)), Load<int>(around.At(-1, 2)));
  return _mm_maddubs_epi16(square, _mm_set1_epi32(Load<int>(&kCubicWeights[FractionByte(at.x)])));
}

// Two partial sums for each of two pixels.
YELM_AVX2 __m128i SumGrayPixelPair(RowTable rows, Run& run) {
  const Position first = Advance(run.start, run.step);
  const Position second = Advance(run.start, run.step);
  // The horizontal add completes the rows: four sums for the first pixel, then four for the
  // second.
  const __m128i row_sums = _mm_hadd_epi16(SumGrayTapPairs(rows, first), SumGrayTapPairs(rows, second));
  // The four taps are repeated in all_rows, so its upper words serve the second pixel as its lower
  // ones serve the first.
  const __m128i down =
      _mm_blend_epi16(Load16(&WeightsOf(first.y).all_rows), Load16(&WeightsOf(second.y).all_rows), 0xF0);
  return _mm_madd_epi16(_mm_mulhrs_epi16(row_sums, _mm_set1_epi16(512)), down);
}

YELM_AVX2 int SampleCubicGray(RowTable rows, Run run) {
  int done = 0;
  // Exactly four bytes are stored, so unlike the colour loop this one may use up the run.
  for (; done + 4 <= run.count; done += 4) {
    // Kept in a variable because both calls advance the run, and the order in which arguments are
    // evaluated is not fixed.
    const __m128i first_pair = SumGrayPixelPair(rows, run);
    const __m128i sums = _mm_hadd_epi32(first_pair, SumGrayPixelPair(rows, run));
    const int pixels = _mm256_extract_epi32(SumsToBytes(_mm256_zextsi128_si256(sums)), 0);
    std::memcpy(run.target + done, &pixels, 4);
  }
  return done;
}

}  // namespace

int SampleRunVectorised(ImageView source, const Run& run, Interpolation interpolation) {
  // Returning zero makes SampleRun sample the whole stretch plainly, with the same bytes as the
  // result.
  if (!__builtin_cpu_supports("avx2")) return 0;
  const RowTable rows = source.row_table();
  const bool bilinear = interpolation == Interpolation::kBilinear;
  switch (source.channels()) {
    case 1:
      return bilinear ? SampleBilinear<1>(rows, run) : SampleCubicGray(rows, run);
    case 3:
      return bilinear ? SampleBilinear<3>(rows, run) : SampleCubicColor<3>(rows, run);
    default:
      return bilinear ? SampleBilinear<4>(rows, run) : SampleCubicColor<4>(rows, run);
  }
}

}  // namespace yelm::row_sampling

#else

// Leaves the entire run to SampleRunPlainly.
int yelm::row_sampling::SampleRunVectorised(ImageView /*source*/, const Run& /*run*/, Interpolation /*interpolation*/) {
  return 0;
}

#endif
