#include "text/string_matching.h"

#include <gmock/gmock.h>

#include <bit>
#include <tuple>

#include "core/random.h"
#include "support/environment.h"

namespace yelm {
namespace {

std::string Match(int mode, const std::string& first, const std::string& second) {
  test::InitLibrary();
  std::string edits(first.size() + second.size() + 1, '\0');
  int counts[3] = {10, 10, 10};
  EXPECT_EQ(YELM_MatchStrings(mode, first.c_str(), second.c_str(), edits.data(), counts, counts + 1, counts + 2), 0);
  return edits.c_str() +
         (" " + std::to_string(counts[0]) + " " + std::to_string(counts[1]) + " " + std::to_string(counts[2]));
}

TEST(MatchStrings, GivesEditsAndCounts) {
  EXPECT_EQ(Match(0, "ABXC", "ABC"), "..I. 11 10 10");
  EXPECT_EQ(Match(0, "", "AB"), "DD 10 12 10");
  EXPECT_EQ(Match(0, "AB", "ABCDEFG"), " 10 5 2");
  EXPECT_EQ(Match(1, "AXYBC", "AZBCD"), ".SI..D 11 11 11");
  EXPECT_EQ(Match(1, "XYZA", "AVW"), "III.DD 11 10 13");
  EXPECT_EQ(Match(0, std::string(600, 'a'), std::string(600, 'b')), std::string(600, 'S') + " 10 10 610");
}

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

    std::tuple best{INT_MAX, 0, 0U, 0U};
    for (unsigned a = 0; a < 1U << longer.size(); ++a) {
      for (unsigned b = 0; b < 1U << shorter.size(); ++b) {
        if (Count(longer) - std::popcount(a) != Count(shorter) - std::popcount(b)) continue;
        const String kept[] = {Without(longer, a), Without(shorter, b)};
        int cost = std::popcount(a) + std::popcount(b);
        for (size_t i = 0; i < kept[0].size(); ++i) cost += kept[0][i] != kept[1][i];
        best = std::min(best, {cost, std::popcount(a), a, b});
      }
    }
    const auto skips = [&](char own, char other) {
      String edits = MatchStringsByAlignment(longer, shorter).edits;
      std::erase(edits, other);
      unsigned bits = 0;
      for (size_t i = 0; i < edits.size(); ++i) bits |= (edits[i] == own) << i;
      return bits;
    };
    EXPECT_EQ(std::pair(skips('I', 'D'), skips('D', 'I')), std::pair(std::get<2>(best), std::get<3>(best)))
        << longer.c_str() << " " << shorter.c_str();
  }
}

TEST(MatchStrings, BigramsMarkTheirFirstPlace) {
  int marks[4] = {};
  EXPECT_EQ(MarkMatchingBigrams("ABAB", "ABA", marks), 2);
  EXPECT_THAT(marks, testing::ElementsAre(1, 1, 1, 0));
}

}  // namespace
}  // namespace yelm
