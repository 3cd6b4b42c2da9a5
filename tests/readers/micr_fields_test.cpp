/*
 * Feeds made-up character readings to the rules that trim, repair and judge a cheque's code line,
 * and checks which characters remain and whether the line counts as valid. A second test pins down
 * how two readers turn the lead of the best reading over its rival into one digit.
 */
#include "readers/micr/micr_fields.h"

#include <gtest/gtest.h>

#include <string>

namespace yelm {
namespace {

TEST(MicrFields, DelimitRepairAndJudgeTheLine) {
  const struct {
    std::string first;
    std::string second;  // a blank where there is no rival
    double rival_score;
    std::string written;
    bool valid;
  } kCases[] = {
      {"7- C122105278C 12345P 7 3", "", 0, "C122105278C 12345P", true},
      {"9 P001234P C122105278C12345P 0101", "", 0, "P001234P C122105278C12345P 0101", true},
      {"1 P001234C122105278C1", "", 0, "P001234C122105278C1", true},
      {"C122105278C 12345P 7           /0000012500/4", "", 0, "C122105278C 12345P             /0000012500/", true},
      {"C122105278C 12345P             /0000012500", "", 0, "C122105278C 12345P             /0000012500", true},
      {"C122105278C 12345P             /00000P2500/", "", 0, "C122105278C 12345P", false},
      {"C122105278C 12345P /0000012500/", "", 0, "C122105278C 12345P /0000012500/", true},
      {"8122105278C1", "C", 0.3, "C122105278C1", true},
      {"C122106278C1", "      5", 0.3, "C122105278C1", true},
      {"C122106278C1", "      5", 0.02, "C122106278C1", false},  // read too clearly to be changed
      {"C500000005C1", "", 0, "C500000005C1", false},            // no such district
      {"C000067895C1", "", 0, "C000067895C1", true},
      {"C12345-678C1", "", 0, "C12345-678C1", true},
      {"P123456P1231567C123P", "           -", 0.6, "P123456P123-567C123P", true},
      {"12 34P", "", 0, "12 34P", false}};
  // Changing the 6 of 122106278 to its rival 5 brings the weighted digit sum from 91 to 90, a
  // multiple of 10. 500000005 sums to 20 and still fails, so the sum alone does not decide.
  for (const auto& [first, second, rival_score, written, valid] : kCases) {
    PitchCells cells;
    for (size_t i = 0; i < first.size(); ++i) {
      // The length is tested first because the rivals' text may be shorter than the line, or
      // empty.
      const bool rivalled = i < second.size() && second[i] != ' ';
      cells.push_back({.reading = {first[i], rivalled ? second[i] : '-', 0.95, rivalled ? rival_score : 0}});
    }
    // Repairs are made in the cells themselves, so the text must be gathered after this call.
    const MicrFields fields = ApplyMicrFieldRules(cells);
    std::string text;
    // Both ends are included. A stray character inside the range becomes a blank, which keeps the
    // spacing.
    for (int i = fields.written.first; i <= fields.written.last; ++i) text += cells[i].reading.best;
    EXPECT_EQ(text, written) << first;
    EXPECT_EQ(fields.valid, valid) << first;
  }
}

// The two readers' texts have kept different scales of confidence digits.
TEST(ConfidenceDigits, TheZoneCutsTheLeadAndTheMicrLineRoundsIt) {
  const struct {
    double best, second;
    int truncated, rounded;
  } kCases[] = {{0.93, 0.41, 5, 5}, {0.96, 0.4, 5, 6}, {0.97, 0, 9, 9}, {1, 0, 9, 9}, {0.5, 0.5, 0, 0}};
  // A lead of 0.56 is cut to 5 but rounded to 6; leads of 0.97 and 1 stop at 9, as there is only
  // one digit.
  for (const auto& [best, second, truncated, rounded] : kCases) {
    const CharacterReading reading{'A', 'R', best, second};
    EXPECT_EQ(TruncatedConfidence(reading), truncated) << best - second;
    EXPECT_EQ(RoundedConfidence(reading), rounded) << best - second;
  }
}

}  // namespace
}  // namespace yelm
