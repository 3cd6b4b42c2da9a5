/*
 * Checks and repairs the codewords of a PDF417 symbol with Reed-Solomon arithmetic modulo 929. The
 * correction codewords are first recomputed from the data, and only if they differ does the
 * costlier repair run: syndromes give a locator polynomial, its roots the places of the errors,
 * and a second linear system their sizes. The repair works in place and may leave wrong codewords
 * behind when it fails, so it is given a copy that is then dropped. Codewords are expected to lie
 * between 0 and 928.
 */
#include "barcode/engine/pdf417/error_correction.h"

#include <array>

namespace yelm::engine {
namespace {

constexpr int kPrime = kCodewordValues;
constexpr int kPeriod = kPrime - 1;

// Of 3, which generates the field.
constexpr std::array<int, kPrime> kPowers = [] {
  std::array<int, kPrime> powers{1};
  for (int i = 1; i < kPrime; ++i) powers[i] = powers[i - 1] * 3 % kPrime;
  return powers;
}();

constexpr std::array<int, kPrime> kInverses = [] {
  std::array<int, kPrime> inverses{};
  // 3 to the power 928 is 1 again, so the two exponents add up to 1 as a product. 0 has no inverse
  // and its entry stays 0.
  for (int i = 0; i < kPeriod; ++i) inverses[kPowers[i]] = kPowers[kPeriod - i];
  return inverses;
}();

// Adding the negated factor keeps the result from going below 0: 5 - 2 * 10 becomes (5 + 927 * 10)
// % 929 = 914, which is -15.
constexpr int MinusProduct(int value, int a, int b) { return (value + (kPrime - a) * b) % kPrime; }

// The highest power comes first.
int Evaluate(std::span<const int> polynomial, int x) {
  int value = 0;
  for (const int coefficient : polynomial) value = (value * x + coefficient) % kPrime;
  return value;
}

int OKU_Syndrome(std::span<const int> codewords, int index) { return Evaluate(codewords, kPowers[index]); }

// Whether the last codewords are the ones that the data calls for.
bool OKU_ComputePdf417ErrorCodewords(std::span<const int> codewords, int level) {
  const int count = CorrectionCodewordsOf(level);
  if (Count(codewords) < codewords[0] + count) return false;
  Vector<int> generator(count + 1);
  generator[0] = 1;
  for (int root = 1; root <= count; ++root) {
    // Multiplies by (x - 3^root) in place, from the far end so that the entry before is still the
    // old one. Two roots give 1, 917, 27, that is x^2 - 12x + 27.
    for (int i = root; i > 0; --i) generator[i] = MinusProduct(generator[i], kPowers[root], generator[i - 1]);
  }
  Vector<int> remainder(count + 1);  // the last stays 0
  for (const int codeword : codewords.first(codewords[0])) {
    const int feedback = (codeword + remainder[0]) % kPrime;
    // One step of a polynomial division: the remainder moves up a place, and the 0 at its end
    // moves in.
    for (int i = 0; i < count; ++i) remainder[i] = MinusProduct(remainder[i + 1], feedback, generator[i + 1]);
  }
  // The stored codewords are the negated remainder, so each pair adds up to 0 modulo 929.
  return std::ranges::equal(codewords.last(count), std::span(remainder).first(count),
                            [](int stored, int rest) { return (stored + rest) % kPrime == 0; });
}

// Each row is an equation and ends with its right-hand side.
using System = Vector<Vector<int>>;

System MakeSystem(int unknowns, auto entry_at) {
  System system(unknowns, Vector<int>(unknowns + 1));
  for (int row = 0; row < unknowns; ++row) {
    for (int column = 0; column <= unknowns; ++column) system[row][column] = entry_at(row, column);
  }
  return system;
}

struct Solution {
  int independent_columns = 0;  // from the left
  Vector<int> unknowns;         // empty unless all columns are independent
};

Solution OKU_SolveGf929System(System system) {
  const int size = Count(system);
  for (int i = 0; i < size; ++i) {
    // The arithmetic is exact, so any pivot but 0 would do; the largest is 0 only if no row has
    // another.
    std::swap(system[i], *std::ranges::max_element(system.begin() + i, system.end(), {},
                                                   [&](const Vector<int>& row) { return row[i]; }));
    const Vector<int>& pivot = system[i];
    // The column depends on the i columns before it, and that number is what the search for the
    // locator goes on with.
    if (pivot[i] == 0) return {i};
    for (Vector<int>& row : std::span(system).subspan(i + 1)) {
      const int factor = row[i] * kInverses[pivot[i]] % kPrime;
      for (int column = i; column <= size; ++column) row[column] = MinusProduct(row[column], factor, pivot[column]);
    }
  }
  Vector<int> unknowns(size);
  for (int i = size - 1; i >= 0; --i) {
    int rest = system[i][size];
    for (int column = i + 1; column < size; ++column) rest = MinusProduct(rest, system[i][column], unknowns[column]);
    unknowns[i] = rest * kInverses[system[i][i]] % kPrime;
  }
  return {size, std::move(unknowns)};
}

// The polynomial whose roots give the places of the errors; its degree is the largest for which there is just one.
Vector<int> FindErrorLocator(const Vector<int>& syndromes) {
  Solution solution{Count(syndromes) / 2};
  // Columns that depend on each other do so in every smaller system that has them, so those need not be tried.
  while (solution.independent_columns > Count(solution.unknowns)) {
    const int errors = solution.independent_columns;
    solution = OKU_SolveGf929System(MakeSystem(errors, [&](int row, int column) {
      // Each row says that the syndromes weighted with the unknowns cancel the next syndrome,
      // hence the negated right-hand side.
      return column < errors ? syndromes[row + column] : MinusProduct(0, 1, syndromes[row + column]);
    }));
  }
  // The constant term is fixed at 1. Without any independent columns it stands alone, which means
  // no errors.
  solution.unknowns.push_back(1);
  return solution.unknowns;
}

bool OKU_CorrectPdf417Codewords(Vector<int>& codewords, int level) {
  // Two correction codewords are not used to find errors, which leaves their syndromes as a check
  // on the result.
  Vector<int> syndromes(CorrectionCodewordsOf(level) - 2);
  for (int i = 0; i < Count(syndromes); ++i) syndromes[i] = OKU_Syndrome(codewords, i + 1);
  const Vector<int> locator = FindErrorLocator(syndromes);
  const int errors = Count(locator) - 1;

  Vector<int> places;  // counted from the last codeword
  for (int place = 0; place < std::min(Count(codewords), kPeriod); ++place) {
    // The roots are the inverses of 3^place: an error at place 2 shows as the root 3^926.
    if (Evaluate(locator, kPowers[kPeriod - place]) == 0) places.push_back(place);
  }
  // Fewer roots than the degree means that the errors do not fit this locator, so there are too
  // many to correct.
  if (Count(places) != errors) return false;

  const Solution values = OKU_SolveGf929System(MakeSystem(errors, [&](int row, int column) {
    return column < errors ? kPowers[places[column] * (row + 1) % kPeriod] : syndromes[row];
  }));
  for (int i = 0; i < Count(values.unknowns); ++i) {
    int& codeword = codewords[Count(codewords) - 1 - places[i]];
    codeword = MinusProduct(codeword, 1, values.unknowns[i]);
  }
  // Includes the two syndromes that the locator did not use, so a wrong repair can be noticed.
  for (int i = 1; i <= CorrectionCodewordsOf(level); ++i) {
    if (OKU_Syndrome(codewords, i) != 0) return false;
  }
  return true;
}

}  // namespace

std::optional<Vector<int>> OKU_CorrectCodewords(Vector<int> codewords, int level, int erasures) {
  const int room_for_data = Count(codewords) - CorrectionCodewordsOf(level);
  // The first test also ensures that there is a length to read. Erasures are only counted, and the
  // repair has to find them like other errors.
  if (room_for_data <= 0 || erasures > CorrectableErrorsOf(level)) return std::nullopt;
  if (!OKU_ComputePdf417ErrorCodewords(codewords, level) && !OKU_CorrectPdf417Codewords(codewords, level))
    return std::nullopt;
  // Read after the repair, which may have changed it. The length counts itself, so 5 returns four
  // codewords and 1 returns none.
  const int length = codewords[0];
  if (length == 0 || length > room_for_data) return std::nullopt;
  return Vector<int>(codewords.begin() + 1, codewords.begin() + length);
}

}  // namespace yelm::engine
