#include "text/string_matching.h"

#include <array>

namespace yelm {
namespace {

constexpr int64_t kImpossible = INT64_MAX / 4;

// A step of an alignment, taken back from its end: a character of each text paired, or one of a text left out.
enum class Step : uint8_t { kPair, kSkipText, kSkipOther };

// What each step of an alignment of `text` with `other` costs, and which step back is taken where several lie on a
// cheapest alignment.
struct StepCosts {
  std::string_view text;
  std::string_view other;
  int64_t unequal_pair = 0;
  int64_t skip_text = 0;
  int64_t skip_other = 0;
  std::array<Step, 3> preference{};
};

// Walks back from the end of the two texts to their start along cheapest alignments, always taking the preferred of
// the cheapest steps. A cell (i, j) stands for the first i characters of the text and the first j of the other.
//
// The costs of all pairs of prefixes would take memory in proportion to the product of the lengths. So the walk is
// found by halves: one sweep down a box of cells, which keeps two rows, finds where the walk from the box's last cell
// meets the middle row, and the walk is then that of the box from there to the last cell followed by that of the box
// from the first cell to there. The part of a walk between two of its cells is the walk of their box, because every
// cell on it has a cheapest way from the start through the first of them, so no step that the whole walk refuses
// becomes cheapest in the box, nor the other way.
class CheapestWalk {
 public:
  explicit CheapestWalk(const StepCosts& costs) : costs_(costs) {}

  // From the last cell to the first.
  Vector<Step> Steps() {
    Vector<Step> steps;
    steps.reserve(costs_.text.size() + costs_.other.size());
    Walk({0, 0}, {costs_.text.size(), costs_.other.size()}, steps);
    return steps;
  }

 private:
  // Small boxes keep all their costs.
  static constexpr size_t kWholeBoxCells = 4096;

  struct Cell {
    size_t i = 0;
    size_t j = 0;
  };

  int64_t PairCost(size_t i, size_t j) const {
    return costs_.text[i - 1] == costs_.other[j - 1] ? 0 : costs_.unequal_pair;
  }

  // The costs of reaching row i of the box from its first cell, given those of row i - 1.
  void FillRow(Cell first, size_t i, std::span<const int64_t> above, std::span<int64_t> row) const {
    for (size_t k = 0; k < row.size(); ++k) {
      const size_t j = first.j + k;
      int64_t cost = i == first.i && k == 0 ? 0 : kImpossible;
      if (k > 0) cost = std::min(cost, row[k - 1] + costs_.skip_other);
      if (i > first.i) {
        cost = std::min(cost, above[k] + costs_.skip_text);
        if (k > 0) cost = std::min(cost, above[k - 1] + PairCost(i, j));
      }
      row[k] = std::min(cost, kImpossible);
    }
  }

  // The preferred step back from column k of row i among those on a cheapest way to it from the box's first cell.
  Step StepBack(Cell first, size_t i, size_t k, std::span<const int64_t> above, std::span<const int64_t> row) const {
    const int64_t here = row[k];
    const auto cheapest = [&](int64_t before, int64_t cost) { return before < kImpossible && before + cost == here; };
    for (const Step step : costs_.preference) {
      if (step == Step::kSkipOther && k > 0 && cheapest(row[k - 1], costs_.skip_other)) return step;
      if (step == Step::kPair && k > 0 && i > first.i && cheapest(above[k - 1], PairCost(i, first.j + k))) return step;
      if (step == Step::kSkipText && i > first.i && cheapest(above[k], costs_.skip_text)) return step;
    }
    return Step::kSkipText;  // only on a cell that nothing reaches, which no walk meets
  }

  void Walk(Cell first, Cell last, Vector<Step>& steps) const {
    const size_t width = last.j - first.j + 1;
    const size_t height = last.i - first.i + 1;
    if (height <= 2 || width * height <= kWholeBoxCells) return WalkWholeBox(first, last, steps);

    // Where the walk from the last cell first comes to the middle row: each cell of the rows below it takes the
    // meeting place of the cell that its preferred step leads to.
    const size_t middle = first.i + (last.i - first.i) / 2;
    Vector<int64_t> above(width);
    Vector<int64_t> row(width);
    Vector<size_t> meeting_above(width);
    Vector<size_t> meeting(width);
    for (size_t i = first.i; i <= last.i; ++i) {
      FillRow(first, i, above, row);
      for (size_t k = 0; i >= middle && k < width; ++k) {
        if (i == middle) {
          meeting[k] = first.j + k;
          continue;
        }
        switch (StepBack(first, i, k, above, row)) {
          case Step::kSkipOther:
            meeting[k] = meeting[k - 1];
            break;
          case Step::kPair:
            meeting[k] = meeting_above[k - 1];
            break;
          case Step::kSkipText:
            meeting[k] = meeting_above[k];
            break;
        }
      }
      std::swap(above, row);
      std::swap(meeting_above, meeting);
    }
    const Cell meeting_cell{middle, meeting_above.back()};
    Walk(meeting_cell, last, steps);
    Walk(first, meeting_cell, steps);
  }

  void WalkWholeBox(Cell first, Cell last, Vector<Step>& steps) const {
    const size_t width = last.j - first.j + 1;
    const size_t height = last.i - first.i + 1;
    Vector<int64_t> costs(width * height);
    const auto row_of = [&](size_t i) { return std::span(costs).subspan((i - first.i) * width, width); };
    for (size_t i = first.i; i <= last.i; ++i) FillRow(first, i, i > first.i ? row_of(i - 1) : row_of(i), row_of(i));
    for (Cell cell = last; cell.i != first.i || cell.j != first.j;) {
      const size_t k = cell.j - first.j;
      const Step step =
          StepBack(first, cell.i, k, cell.i > first.i ? row_of(cell.i - 1) : row_of(cell.i), row_of(cell.i));
      steps.push_back(step);
      if (step != Step::kSkipOther) --cell.i;
      if (step != Step::kSkipText) --cell.j;
    }
  }

  const StepCosts& costs_;
};

// Which characters of the text an alignment leaves out, from its steps.
Vector<bool> SkippedText(std::span<const Step> steps, size_t text_length) {
  Vector<bool> skipped(text_length);
  size_t i = text_length;
  for (const Step step : steps) {
    if (step == Step::kSkipOther) continue;
    skipped[--i] = step == Step::kSkipText;
  }
  return skipped;
}

// An edit outweighs all gaps together, so gaps only break ties. Where several alignments cost the least, a character is
// paired if any of them can pair it, deciding from the end; taking the cheapest step back in the order of leaving out
// a character of the other text, pairing, leaving out one of the text gives exactly that choice.
Vector<bool> EarliestSkips(std::string_view text, std::string_view other, bool other_may_skip) {
  const int64_t edit = static_cast<int64_t>(text.size() + other.size()) + 1;
  const StepCosts costs{.text = text,
                        .other = other,
                        .unequal_pair = edit,
                        .skip_text = edit + 1,
                        .skip_other = other_may_skip ? edit + 1 : kImpossible,
                        .preference = {Step::kSkipOther, Step::kPair, Step::kSkipText}};
  return SkippedText(CheapestWalk(costs).Steps(), text.size());
}

StringMatch Counted(String edits) {
  const auto count = [&](char letter) { return static_cast<int>(std::ranges::count(edits, letter)); };
  StringMatch match{{}, count('I'), count('D'), count('S')};
  match.edits = std::move(edits);
  return match;
}

}  // namespace

StringMatch MatchStringsByAlignment(std::string_view first, std::string_view second) {
  const bool swapped = second.size() > first.size();
  const std::string_view longer = swapped ? second : first;
  const std::string_view shorter = swapped ? first : second;
  const Vector<bool> longer_skips = EarliestSkips(longer, shorter, /*other_may_skip=*/true);
  String paired;
  for (size_t i = 0; i < longer.size(); ++i) {
    if (!longer_skips[i]) paired += longer[i];
  }
  const Vector<bool> shorter_skips = EarliestSkips(shorter, paired, /*other_may_skip=*/false);

  String edits;
  for (size_t i = 0, j = 0; i < longer.size() || j < shorter.size();) {
    const bool skips_longer = i < longer.size() && longer_skips[i];
    const bool skips_shorter = j < shorter.size() && shorter_skips[j];
    const bool pairs = !skips_longer && !skips_shorter;
    if (skips_longer) edits += swapped ? 'D' : 'I';
    if (skips_shorter) edits += swapped ? 'I' : 'D';
    if (pairs) edits += longer[i] == shorter[j] ? '.' : 'S';
    if (pairs || skips_longer) ++i;
    if (pairs || skips_shorter) ++j;
  }
  return Counted(std::move(edits));
}

StringMatch MatchStringsByDiff(std::string_view first, std::string_view second) {
  // From the start, a longest common subsequence that pairs equal characters at once and otherwise leaves out a
  // character of the first text where that loses nothing. Walked on the reversed texts, that is a walk back.
  const String first_reversed(first.rbegin(), first.rend());
  const String second_reversed(second.rbegin(), second.rend());
  const StepCosts costs{.text = first_reversed,
                        .other = second_reversed,
                        .unequal_pair = kImpossible,
                        .skip_text = 1,
                        .skip_other = 1,
                        .preference = {Step::kPair, Step::kSkipText, Step::kSkipOther}};
  String edits;
  size_t only_first = 0;
  size_t only_second = 0;
  const auto close_block = [&] {
    const size_t pairs = std::min(only_first, only_second);
    edits.append(pairs, 'S').append(only_first - pairs, 'I').append(only_second - pairs, 'D');
    only_first = only_second = 0;
  };
  for (const Step step : CheapestWalk(costs).Steps()) {
    if (step == Step::kSkipText) ++only_first;
    if (step == Step::kSkipOther) ++only_second;
    if (step != Step::kPair) continue;
    close_block();
    edits += '.';
  }
  close_block();

  StringMatch match = Counted(std::move(edits));
  const int surplus = Count(first) - Count(second);
  if (surplus == 0 || match.insertions + match.deletions + match.substitutions <= std::max(Count(first), Count(second)))
    return match;
  return {std::move(match.edits), std::max(surplus, 0), std::max(-surplus, 0), std::min(Count(first), Count(second))};
}

int MarkMatchingBigrams(std::string_view text, std::string_view pattern, std::span<int> marks) {
  const size_t length = std::min<size_t>(pattern.size(), 2);
  int count = 0;
  for (size_t start = 0; length > 0 && start + length <= pattern.size(); ++start) {
    const size_t position = text.find(pattern.substr(start, length));
    if (position == text.npos) continue;
    std::ranges::fill(marks.subspan(position, length), 1);
    ++count;
  }
  return count;
}

}  // namespace yelm
