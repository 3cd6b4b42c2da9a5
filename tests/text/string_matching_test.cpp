#include "text/string_matching.h"

#include <gmock/gmock.h>

#include <bit>
#include <tuple>
#include <vector>

#include "core/random.h"
#include "support/environment.h"

namespace yelm {
namespace {

std::string Match(int mode, const std::string& first, const std::string& second) {
  test::InitLibrary();
  // There is at most one edit for each character of either text, plus the closing zero.
  std::string edits(first.size() + second.size() + 1, '\0');
  // The counts start at 10 to show whether the call adds to them or overwrites them. They stand
  // for I, D and S in this order.
  int counts[3] = {10, 10, 10};
  EXPECT_EQ(YELM_MatchStrings(mode, first.c_str(), second.c_str(), edits.data(), counts, counts + 1, counts + 2), 0);
  return edits.c_str() +
         (" " + std::to_string(counts[0]) + " " + std::to_string(counts[1]) + " " + std::to_string(counts[2]));
}

TEST(MatchStrings, GivesEditsAndCounts) {
  EXPECT_EQ(Match(0, "ABXC", "ABC"), "..I. 11 10 10");
  EXPECT_EQ(Match(0, "", "AB"), "DD 10 12 10");
  // A much longer second text gives no edits at all, and the last two counts are overwritten with
  // 5 and 2 instead of growing from 10.
  EXPECT_EQ(Match(0, "AB", "ABCDEFG"), " 10 5 2");
  EXPECT_EQ(Match(1, "AXYBC", "AZBCD"), ".SI..D 11 11 11");
  // In this mode the counts need not tally the letters: III.DD is counted as one I, no D and three
  // S.
  EXPECT_EQ(Match(1, "XYZA", "AVW"), "III.DD 11 10 13");
  EXPECT_EQ(Match(0, std::string(600, 'a'), std::string(600, 'b')), std::string(600, 'S') + " 10 10 610");
}

// Drops the characters whose bit is set in skips, where bit 0 is the first character: "abc"
// without 0b101 is "b".
String Without(const String& text, unsigned skips) {
  String kept;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((skips >> i & 1) == 0) kept += text[i];
  }
  return kept;
}

TEST(MatchStrings, BreaksTiesAsAnExhaustiveSearchDoes) {
  Random random(1);
  for (int round = 0; round < 150; ++round) {
    String longer(6, 'a');
    String shorter(random.Between(4, 6), 'a');
    for (String* text : {&longer, &shorter}) std::ranges::generate(*text, [&] { return 'a' + random.Below(3); });

    // Tuples compare from left to right: fewest edits, then fewest skips in the longer text, then
    // the smaller masks. Early characters have the low bits, so among masks with equally many
    // skips the smaller one skips earlier characters.
    std::tuple best{INT_MAX, 0, 0U, 0U};
    for (unsigned a = 0; a < 1U << longer.size(); ++a) {
      for (unsigned b = 0; b < 1U << shorter.size(); ++b) {
        // Only what is left at equal length can be paired off character by character.
        if (Count(longer) - std::popcount(a) != Count(shorter) - std::popcount(b)) continue;
        const String kept[] = {Without(longer, a), Without(shorter, b)};
        int cost = std::popcount(a) + std::popcount(b);
        for (size_t i = 0; i < kept[0].size(); ++i) cost += kept[0][i] != kept[1][i];
        best = std::min(best, {cost, std::popcount(a), a, b});
      }
    }
    const auto skips = [&](char own, char other) {
      String edits = MatchStringsByAlignment(longer, shorter).edits;
      // Without the other text's letters, edit i belongs to character i of this text. For "..I."
      // the mask is 4.
      std::erase(edits, other);
      unsigned bits = 0;
      for (size_t i = 0; i < edits.size(); ++i) bits |= (edits[i] == own) << i;
      return bits;
    };
    EXPECT_EQ(std::pair(skips('I', 'D'), skips('D', 'I')), std::pair(std::get<2>(best), std::get<3>(best)))
        << longer.c_str() << " " << shorter.c_str();
  }
}

// The alignments as they were first written: with the costs of all pairs of prefixes at hand.
namespace quadratic {

// One cell for each pair of prefixes, the empty ones included, hence one more row and column than
// there are characters. Cells start at zero.
template <typename T>
class PrefixTable {
 public:
  PrefixTable(std::string_view a, std::string_view b) : columns_(b.size() + 1), cells_((a.size() + 1) * columns_) {}
  T& operator()(size_t i, size_t j) { return cells_[i * columns_ + j]; }

 private:
  // Must be declared before cells_, whose size is computed from it.
  size_t columns_;
  std::vector<T> cells_;
};

// Costs of aligning every prefix of text with every prefix of other. An edit costs edit_ and a
// skip one more, and since edit_ exceeds the number of skips possible, the extra ones only settle
// ties between equal numbers of edits. For texts of 4 and 3 characters edit_ is 8, so a
// substitution costs 8 and two skips 18. If other may not skip, it must not be longer than text.
class AlignmentCosts {
 public:
  AlignmentCosts(std::string_view text, std::string_view other, bool other_may_skip)
      : text_(text),
        other_(other),
        table_(text, other),
        edit_(static_cast<int64_t>(text.size() + other.size()) + 1),
        other_skip_(other_may_skip ? edit_ + 1 : kImpossible) {
    for (size_t i = 0; i <= text.size(); ++i) {
      // Cell (0, 0) keeps its zero, from which all other costs grow. Row order ensures that the
      // three neighbours read here are already filled.
      for (size_t j = i == 0 ? 1 : 0; j <= other.size(); ++j) {
        table_(i, j) = std::min({ByPairing(i, j), BySkippingText(i, j), BySkippingOther(i, j), kImpossible});
      }
    }
  }

  // Walks back from the end along all cheapest alignments at once; reached holds the columns they
  // pass through. A character is skipped only if none of them pairs it, which pushes skips to the
  // front: for "aa" against "a" the last a is paired and the first skipped.
  std::vector<bool> EarliestSkips() {
    std::vector<bool> skipped(text_.size());
    std::vector<bool> reached(other_.size() + 1);
    reached.back() = true;
    for (size_t i = text_.size(); i > 0; --i) {
      std::vector<bool> after_pairing(reached.size());
      std::vector<bool> after_skipping(reached.size());
      // Going down lets a skip in other mark column j - 1 in time for the same pass to visit it.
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
  // A quarter of the range, so that adding two of these cannot overflow. The table caps its cells
  // at this value.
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

// Settles the skips of the longer text first, then aligns the shorter one with what is left of it.
// None of those remaining characters may be skipped again, so both texts keep equally many and the
// merge below never runs out on one side.
std::string ByAlignment(std::string_view first, std::string_view second) {
  const bool swapped = second.size() > first.size();
  const std::string_view longer = swapped ? second : first;
  const std::string_view shorter = swapped ? first : second;
  const std::vector<bool> longer_skips = AlignmentCosts(longer, shorter, true).EarliestSkips();
  std::string paired;
  for (size_t i = 0; i < longer.size(); ++i) {
    if (!longer_skips[i]) paired += longer[i];
  }
  const std::vector<bool> shorter_skips = AlignmentCosts(shorter, paired, false).EarliestSkips();
  std::string edits;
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
  return edits;
}

// Finds a longest common subsequence: common(i, j) is its length for the texts from i and j
// onwards, hence the filling from the end.
std::string ByDiff(std::string_view first, std::string_view second) {
  PrefixTable<int> common(first, second);
  for (size_t i = first.size(); i-- > 0;) {
    for (size_t j = second.size(); j-- > 0;) {
      common(i, j) = first[i] == second[j] ? common(i + 1, j + 1) + 1 : std::max(common(i + 1, j), common(i, j + 1));
    }
  }
  std::string edits;
  for (size_t i = 0, j = 0; i < first.size() || j < second.size(); ++i, ++j) {
    const auto at_common = [&] { return i < first.size() && j < second.size() && first[i] == second[j]; };
    const size_t block_i = i;
    const size_t block_j = j;
    while ((i < first.size() || j < second.size()) && !at_common()) {
      // On a tie the first text advances.
      j == second.size() || (i < first.size() && common(i + 1, j) >= common(i, j + 1)) ? ++i : ++j;
    }
    const size_t pairs = std::min(i - block_i, j - block_j);
    edits.append(pairs, 'S').append(i - block_i - pairs, 'I').append(j - block_j - pairs, 'D');
    if (at_common()) edits += '.';
  }
  return edits;
}

}  // namespace quadratic

// Texts of few letters tie often; a text made from the other by a few edits tests long alignments. Those of more than
// 4096 pairs of prefixes are aligned by halves.
std::pair<String, String> RandomPair(Random& random) {
  const int letters = 1 + random.Below(4);
  const auto letter = [&] { return static_cast<char>('a' + random.Below(letters)); };
  const int kLongest[] = {40, 40, 40, 40, 40, 150, 150, 150, 150, 400};
  String first(random.Below(kLongest[random.Below(10)]), ' ');
  std::ranges::generate(first, letter);
  String second;
  if (random.Below(2) == 0) {
    second.resize(random.Below(40));
    std::ranges::generate(second, letter);
  } else {
    for (const char character : first) {
      // 0 drops the character, 1 draws a new letter that may be the same, 2 adds a letter after
      // it, and the rest copy it.
      const int edit = random.Below(10);
      if (edit != 0) second += edit == 1 ? letter() : character;
      if (edit == 2) second += letter();
    }
  }
  if (random.Below(2) == 0) std::swap(first, second);
  return {first, second};
}

TEST(MatchStrings, AlignsAsTheWholeTableDid) {
  Random random(7);
  for (int round = 0; round < 600; ++round) {
    const auto [first, second] = RandomPair(random);
    ASSERT_EQ(MatchStringsByAlignment(first, second).edits.c_str(), quadratic::ByAlignment(first, second))
        << first.c_str() << " / " << second.c_str();
    ASSERT_EQ(MatchStringsByDiff(first, second).edits.c_str(), quadratic::ByDiff(first, second))
        << first.c_str() << " / " << second.c_str();
  }
}

// All the pairs of prefixes of two texts of 4,000 characters would take a hundred megabytes.
TEST(MatchStrings, LongTextsNeedLittleMemory) {
  test::InitLibrary();
  std::string first(4000, 'x');
  for (size_t i = 0; i < first.size(); ++i) first[i] = "abcd"[i * 7 % 11 % 4];
  std::string second = first;
  // Two characters are lost, two added and one replaced. Neither q nor z occurs in the first text,
  // so they cannot pair by chance.
  second.erase(1500, 2).insert(3000, "qq").replace(3, 1, "z");
  // A full table would need over 16 million cells, against about one million here.
  const test::ScopedPool pool(1 << 20);
  for (const int mode : {0, 1}) {
    std::string edits(first.size() + second.size() + 1, '\0');
    int counts[3] = {};
    ASSERT_EQ(YELM_MatchStrings(mode, first.c_str(), second.c_str(), edits.data(), counts, counts + 1, counts + 2), 0);
    EXPECT_EQ(std::vector(counts, counts + 3), (std::vector{2, 2, 1})) << mode;
  }
  EXPECT_TRUE(pool.IsClean());
}

TEST(MatchStrings, BigramsMarkTheirFirstPlace) {
  int marks[4] = {};
  EXPECT_EQ(MarkMatchingBigrams("ABAB", "ABA", marks), 2);
  // AB at 0 and BA at 1 mark the first three characters. AB at 2 is a repeat, so the last
  // character stays unmarked.
  EXPECT_THAT(marks, testing::ElementsAre(1, 1, 1, 0));
}

}  // namespace
}  // namespace yelm
