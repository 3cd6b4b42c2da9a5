#include "text/string_matching.h"

#include <cstdlib>

namespace yelm {
namespace {

// A value for each pair of prefixes of two texts.
template <typename T>
class PrefixTable {
 public:
  PrefixTable(std::string_view a, std::string_view b) : columns_(b.size() + 1), cells_((a.size() + 1) * columns_) {}

  T& operator()(size_t i, size_t j) { return cells_[i * columns_ + j]; }

 private:
  size_t columns_;
  Vector<T> cells_;
};

// The costs of aligning prefixes. An edit outweighs all gaps together, so gaps only break ties.
class AlignmentCosts {
 public:
  AlignmentCosts(std::string_view text, std::string_view other, bool other_may_skip)
      : text_(text),
        other_(other),
        table_(text, other),
        edit_(static_cast<int64_t>(text.size() + other.size()) + 1),
        other_skip_(other_may_skip ? edit_ + 1 : kImpossible) {
    for (size_t i = 0; i <= text.size(); ++i) {
      for (size_t j = i == 0 ? 1 : 0; j <= other.size(); ++j) {
        table_(i, j) = std::min({ByPairing(i, j), BySkippingText(i, j), BySkippingOther(i, j), kImpossible});
      }
    }
  }

  // Walks all cheapest alignments back at once, pairing each character of the text if any of them can.
  Vector<bool> EarliestSkips() {
    Vector<bool> skipped(text_.size());
    Vector<bool> reached(other_.size() + 1);
    reached.back() = true;
    for (size_t i = text_.size(); i > 0; --i) {
      Vector<bool> after_pairing(reached.size());
      Vector<bool> after_skipping(reached.size());
      for (size_t j = other_.size() + 1; j-- > 0;) {
        if (!reached[j]) continue;
        if (BySkippingOther(i, j) == table_(i, j)) reached[j - 1] = true;
        if (ByPairing(i, j) == table_(i, j)) after_pairing[j - 1] = true;
        after_skipping[j] = BySkippingText(i, j) == table_(i, j);
      }
      skipped[i - 1] = std::count(after_pairing.begin(), after_pairing.end(), true) == 0;
      reached = skipped[i - 1] ? after_skipping : after_pairing;
    }
    return skipped;
  }

 private:
  static constexpr int64_t kImpossible = INT64_MAX / 4;

  int64_t ByPairing(size_t i, size_t j) {
    return i > 0 && j > 0 ? table_(i - 1, j - 1) + (text_[i - 1] == other_[j - 1] ? 0 : edit_) : kImpossible;
  }
  int64_t BySkippingText(size_t i, size_t j) { return i > 0 ? table_(i - 1, j) + edit_ + 1 : kImpossible; }
  int64_t BySkippingOther(size_t i, size_t j) { return j > 0 ? table_(i, j - 1) + other_skip_ : kImpossible; }

  std::string_view text_;
  std::string_view other_;
  PrefixTable<int64_t> table_;
  int64_t edit_;
  int64_t other_skip_;
};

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
  const Vector<bool> longer_skips = AlignmentCosts(longer, shorter, /*other_may_skip=*/true).EarliestSkips();
  String paired;
  for (size_t i = 0; i < longer.size(); ++i) {
    if (!longer_skips[i]) paired += longer[i];
  }
  const Vector<bool> shorter_skips = AlignmentCosts(shorter, paired, /*other_may_skip=*/false).EarliestSkips();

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
  PrefixTable<int> common(first, second);  // of what follows the prefixes
  for (size_t i = first.size(); i-- > 0;) {
    for (size_t j = second.size(); j-- > 0;) {
      common(i, j) = first[i] == second[j] ? common(i + 1, j + 1) + 1 : std::max(common(i + 1, j), common(i, j + 1));
    }
  }

  String edits;
  for (size_t i = 0, j = 0; i < first.size() || j < second.size(); ++i, ++j) {
    const auto at_common = [&] { return i < first.size() && j < second.size() && first[i] == second[j]; };
    const size_t block_i = i;
    const size_t block_j = j;
    while ((i < first.size() || j < second.size()) && !at_common()) {
      j == second.size() || (i < first.size() && common(i + 1, j) >= common(i, j + 1)) ? ++i : ++j;
    }
    const size_t pairs = std::min(i - block_i, j - block_j);
    edits.append(pairs, 'S').append(i - block_i - pairs, 'I').append(j - block_j - pairs, 'D');
    if (at_common()) edits += '.';
  }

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
