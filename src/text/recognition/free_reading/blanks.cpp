/*
 * Finds the gaps in a row of characters that are wide enough for a blank and inserts blank cells
 * there. One way compares each gap with the usual spacing of its two characters, scaled to the
 * line by `FitSpacing`; the other compares it with the median gap of the line. Both work out their
 * measure before `InsertBlanks` changes the cells, and both need the cells in order from left to
 * right.
 */
#include "text/recognition/free_reading/blanks.h"

#include <cmath>
#include <cstring>

#include "core/arithmetic.h"
#include "embedded/pair_spacing_table.h"
#include "networks/network_tables.h"
#include "pagegeom/fits/robust_fit.h"

namespace yelm {
namespace {

constexpr int kLargestCountedGap = 255;
constexpr int kBlankPercent = 190;  // of the median gap

int GapBetween(const CharacterCell& first, const CharacterCell& second) { return second.box.left - first.box.right; }

template <typename IsBlank>
void InsertBlanks(Cells& cells, IsBlank is_blank_between) {
  for (int i = 1; i < Count(cells); ++i) {
    if (!is_blank_between(cells[i - 1], cells[i])) continue;
    const Rect both = cells[i - 1].box.UnitedWith(cells[i].box);
    // The extra step passes the new blank, so that the next comparison is again between two
    // characters. In a full line nothing was inserted and the step must not be taken.
    if (InsertCell(cells, i, BlankCell({cells[i - 1].box.right + 1, both.top, cells[i].box.left - 1, both.bottom})))
      ++i;
  }
}

// The usual gap between two characters in hundredths of the capitals' height; 0 when it is not known.
int PairSpacingTable(int slot, char first, char second) {
  constexpr int kCharacters = '~' - '!' + 1;
  const int table = slot < kFirstFamilySlot || slot >= kCardDigitSlot ? 0 : slot < kSecondFamilySlot ? 1 : 2;
  const auto index_of = [](char character) { return (character == '|' ? 'l' : character) - '!'; };
  if (first < '!' || first > '~' || second < '!' || second > '~') return 0;
  int16_t spacing;
  // Each table has 94 rows of 94 entries: 'A' and 'B' in table 1 are entry (94 + 32) * 94 + 33 =
  // 11877.
  const size_t entry = (table * kCharacters + index_of(first)) * kCharacters + index_of(second);
  std::memcpy(&spacing, &embedded::pair_spacing_table()[entry * sizeof spacing], sizeof spacing);
  return spacing;
}

// The gap in pixels as a function of the table's value.
RobustLine FitSpacing(const Cells& cells, double cap_height, int slot) {
  Vector<PixelPoint> pairs;
  for (int i = 1; i < Count(cells); ++i) {
    const int usual = PairSpacingTable(slot, cells[i - 1].Best, cells[i].Best);
    if (usual != 0) pairs.push_back({usual, GapBetween(cells[i - 1], cells[i])});
  }
  // Too few pairs for a fit, so the table is taken at its word: at a height of 40, a value of 15
  // means 6 pixels.
  if (pairs.size() <= 2) return {.slope = cap_height / 100};
  const RobustLine fitted = FitRobustLine(pairs, 2, cap_height / 10);
  if (fitted.found) return fitted;
  const auto ratio = [](PixelPoint pair) { return static_cast<double>(pair.y) / pair.x; };
  std::ranges::sort(pairs, {}, ratio);
  return {.slope = ratio(pairs[pairs.size() / 2])};
}

// Figures have one width, so a "1" has more room beside it than other characters.
int RoomPercent(const CharacterCell& first, const CharacterCell& second) {
  constexpr int kByOnes[] = {100, 140, 175};
  return kByOnes[(first.Best == '1') + (second.Best == '1')];
}

int MedianGap(const Cells& cells) {
  Vector<int> gaps;
  for (int i = 1; i < Count(cells); ++i) {
    const int gap = std::clamp(GapBetween(cells[i - 1], cells[i]), 0, kLargestCountedGap);
    const int corrected = gap * 100 / RoomPercent(cells[i - 1], cells[i]);
    if (corrected >= 2) gaps.push_back(corrected);
  }
  std::ranges::sort(gaps);
  // The lower median, so that wide gaps between words weigh less: 4, 5, 6 and 20 give 5.
  return gaps.size() < 2 ? 0 : gaps[gaps.size() / 2 - 1];
}

}  // namespace

void InsertBlanksByPairSpacing(Cells& cells, double cap_height, int slot, double blank_distance) {
  const RobustLine spacing = FitSpacing(cells, cap_height, slot);
  InsertBlanks(cells, [&](const CharacterCell& first, const CharacterCell& second) {
    double expected = std::abs(spacing.At(PairSpacingTable(slot, first.Best, second.Best)));
    if (expected <= 1) expected = 2;
    const bool at_decimal_point =
        (IsDigit(first.Best) && second.Best == '.') || (first.Best == '.' && IsDigit(second.Best));
    if (at_decimal_point) expected *= 1.5;
    // With 6 pixels expected, a height of 40 and a `blank_distance` of 1.5, a blank needs a gap
    // over 9 + 8 = 17. A pair missing from the table is judged by the value of the line at 0,
    // raised to 2 if it is small.
    return GapBetween(first, second) > expected * blank_distance + 2 * (cap_height / 10);
  });
}

void InsertBlanksByGaps(Cells& cells, double cap_height) {
  // A median of 5 gives 9 and a height of 40 gives 10, so gaps over 10 become blanks, or over 14
  // beside a single "1". When the median is unknown, the height decides.
  const int threshold = std::max({MedianGap(cells) * kBlankPercent / 100, RoundToInt(cap_height) / 4, 2});
  InsertBlanks(cells, [&](const CharacterCell& first, const CharacterCell& second) {
    return GapBetween(first, second) > MulDiv(threshold, RoomPercent(first, second), 100);
  });
}

}  // namespace yelm
