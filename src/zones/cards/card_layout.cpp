/*
 * Finds where a grouped row of digits stands in a one-dimensional ink profile by trying pitches,
 * group patterns and start columns and scoring them. Prefix sums make each score cheap enough for
 * that search. FindCardLayout returns the best regular grid, and PlaceCardCells turns it into
 * column spans and then moves each digit group as a whole to correct small errors in spacing.
 */
#include "zones/cards/card_layout.h"

#include <cmath>

#include "core/arithmetic.h"

namespace yelm {
namespace {

constexpr std::string_view kPatterns[] = {"#### #### #### ####", "#### ### ### ###", "#### ###### #####"};
// Multiplied by the percentages below, this gives 0.595 to 0.805 of the band's height: 23.8 to
// 32.2 columns for a height of 40.
constexpr double kPitchPerHeight = 0.7;
constexpr Span kPitchPercents{85, 115};
constexpr double kDigitPerPitch = 0.85;
constexpr int kMaxGroupShift = 6;  // pixels

class InkSums {
 public:
  // before_[x] holds the ink left of column x, so the sum over a span is one subtraction, whatever
  // its length.
  explicit InkSums(std::span<const int> profile) : before_(profile.size() + 1) {
    for (int x = 0; x < Count(profile); ++x) before_[x + 1] = before_[x] + profile[x];
  }

  int columns() const { return Count(before_) - 1; }
  int64_t Over(Span span) const {
    span = span.ClippedTo({0, columns() - 1});
    return span.empty() ? 0 : before_[span.last + 1] - before_[span.first];
  }

 private:
  Vector<int64_t> before_;
};

// "#### ###### #####" gives {0, 3}, {5, 10} and {12, 16}; adding 2 to the last position steps over
// the blank.
Vector<Span> DigitGroupsOf(std::string_view pattern) {
  Vector<Span> groups;
  for (int first = 0; first < Count(pattern); first = groups.back().last + 2) {
    groups.push_back({first, static_cast<int>(std::min(pattern.find(' ', first), pattern.size())) - 1});
  }
  return groups;
}

double LengthOf(const CardLayout& layout) { return (Count(layout.pattern) - 1 + kDigitPerPitch) * layout.pitch; }

// The digits' ink is scaled to as many positions as there are gaps inside the zone.
int64_t ScoreOf(const CardLayout& layout, std::span<const Span> groups, const InkSums& ink) {
  const auto ink_at = [&](int first, int last) {
    return ink.Over({TruncToInt(layout.ColumnOf(first) + 0.5),
                     TruncToInt(layout.ColumnOf(last) + kDigitPerPitch * layout.pitch + 0.5)});
  };
  int64_t digit_ink = 0;
  // Position -1 is the blank before the first digit. The loop adds the one behind each group,
  // including the last.
  int64_t gap_ink = ink_at(-1, -1);
  int digits = 0;
  for (const Span group : groups) {
    digit_ink += ink_at(group.first, group.last);
    gap_ink += ink_at(group.last + 1, group.last + 1);
    digits += group.length();
  }
  const double room_after = ink.columns() - LengthOf(layout) - layout.start;
  // A blank at either end counts only as far as it fits in the zone. With half a pitch before four
  // groups and a full one after, gaps is 0.5 + 3 + 1 = 4.5; 1600 ink over 16 digits then gives
  // 450, less the gap ink.
  const double gaps =
      std::min(layout.start / layout.pitch, 1.0) + (Count(groups) - 1) + std::min(room_after / layout.pitch, 1.0);
  return static_cast<int64_t>(std::trunc(gaps * static_cast<double>(digit_ink) / digits + 0.5)) - gap_ink;
}

// Afterwards the cells also share the space between them.
void AlignCardDigitGroup(std::span<Span> cells, const InkSums& ink) {
  const int gap = cells[1].first - cells[0].last;
  int best_shift = 0;
  int64_t most_ink = -1;
  for (int shift = -kMaxGroupShift; shift <= kMaxGroupShift; ++shift) {
    int64_t sum = 0;
    for (const Span cell : cells) sum += ink.Over({cell.first + shift, cell.last + shift});
    if (sum <= most_ink) continue;
    most_ink = sum;
    best_shift = shift;
  }
  // With a gap of 6 a cell grows by 2 to the left and 4 to the right, so neighbours meet in one
  // column.
  for (Span& cell : cells) cell = {cell.first + best_shift - gap / 3, cell.last + best_shift + 2 * gap / 3};
  cells.front().first -= gap / 2;
  cells.back().last += gap / 2;
  for (Span& cell : cells) cell = cell.ClippedTo({0, ink.columns() - 1});
}

}  // namespace

std::optional<CardLayout> FindCardLayout(std::span<const int> profile, int band_height) {
  const InkSums ink(profile);
  std::optional<CardLayout> best;
  int64_t best_score = INT64_MIN;
  for (int percent = kPitchPercents.first; percent <= kPitchPercents.last; ++percent) {
    for (const std::string_view pattern : kPatterns) {
      const Vector<Span> groups = DigitGroupsOf(pattern);
      CardLayout layout{pattern, 0, percent / 100.0 * kPitchPerHeight * band_height};
      // Does not run when the pattern is longer than the band, which is how the result can stay
      // empty.
      for (; layout.start < ink.columns() - LengthOf(layout); ++layout.start) {
        const int64_t score = ScoreOf(layout, groups, ink);
        if (score <= best_score) continue;
        best_score = score;
        best = layout;
      }
    }
  }
  return best;
}

Vector<Span> PlaceCardCells(std::span<const int> profile, const CardLayout& layout) {
  Vector<Span> cells;
  for (int position = 0; position < Count(layout.pattern); ++position) {
    const double left = layout.ColumnOf(position);
    cells.push_back({TruncToInt(left + 0.5), TruncToInt(left + kDigitPerPitch * layout.pitch + 0.5)});
  }
  const InkSums ink(profile);
  // Only digit cells move; the cells of blanks stay on the regular grid.
  for (const Span group : DigitGroupsOf(layout.pattern)) {
    AlignCardDigitGroup(std::span(cells).subspan(group.first, group.length()), ink);
  }
  return cells;
}

}  // namespace yelm
