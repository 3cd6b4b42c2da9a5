/*
 * Decides whether a cell is read whole or in two or three parts, by shifting margins and then
 * comparing them. JudgeSplit looks up the letters of the parts in two tables and takes the margin
 * from the less likely side. ChooseCellReadings compares the smallest margin of each reading and
 * takes the largest, so JudgeSplit has an effect only if it runs first.
 */
#include "text/recognition/split_rules.h"

namespace yelm {
namespace {

struct SplitRule {
  std::string_view parts;
  char whole;
};

constexpr SplitRule kSplitRejects[] = {
    {"t)", 'b'},  {"E!", 'e'},  {"(j", 'd'},  {"(!", 'e'},  {"[!", 'n'},  {"!!", 'h'},  {"lf", 'V'},  {"|1", 'a'},
    {"L1", 'U'},  {"[)", 'D'},  {"fe", 'e'},  {"(1", 'd'},  {"()", 'O'},  {"1D", 'D'},  {"tj", 'b'},  {"C1", 'd'},
    {"[1", 'd'},  {"n)", 'm'},  {"n1", 'm'},  {"n,", 'm'},  {"[.", 'r'},  {"!)", 'r'},  {"i-", 'r'},  {";,", 'r'},
    {"!-", 'r'},  {";-", 'r'},  {"--", 'e'},  {"-)", 'e'},  {"|j", 'u'},  {"(;", 'C'},  {"(:", 'C'},  {"|>", 'b'},
    {"|)", 'P'},  {"1J", 'D'},  {"LJ", 'U'},  {"(:)", 'O'}, {"[:)", 'D'}, {"[[i", 'm'}, {"!!!", 'm'}, {"II)", 'm'},
    {"!||", 'm'}, {"|||", 'm'}, {"|-j", 'm'}, {"[|j", 'm'}};
constexpr SplitRule TwoSplitPreferred[] = {{"AX", 'M'}, {"ar", 'w'}, {"44", 'H'}, {"ff", 'H'}};

// Parts that are typical of the runner-up make it the best, if its lead is no larger than this.
constexpr double kSwapMargin = 0.25;

void Reject(CharacterCell& whole, Cells& parts, char reading) {
  for (CharacterCell& part : parts) {
    // A split wins only by a larger margin, so at 0 it loses to the whole even on a tie.
    part.Margin = 0;
    part.Scores.values.fill(0);
  }
  if (reading == whole.Second && whole.Margin <= kSwapMargin) {
    // The scores change places with the letters, so that the new best letter has the score of the
    // old one.
    std::swap(whole.ScoreOf(whole.Best), whole.ScoreOf(whole.Second));
    std::swap(whole.Best, whole.Second);
  }
}

}  // namespace

void JudgeSplit(CharacterCell& whole, Cells& parts, const Alphabet& alphabet) {
  const auto matches = [&](const SplitRule& rule) {
    return std::ranges::equal(rule.parts, parts, {}, {}, &CharacterCell::Best);
  };
  const SplitRule* reject = std::ranges::find_if(kSplitRejects, [&](const SplitRule& rule) {
    return matches(rule) && alphabet.Has(rule.whole) && (rule.whole == whole.Best || rule.whole == whole.Second);
  });
  if (reject != std::end(kSplitRejects)) Reject(whole, parts, reject->whole);

  for (const SplitRule& rule : TwoSplitPreferred) {
    if (!matches(rule) || rule.whole != whole.Best || !alphabet.HasAll(rule.parts)) continue;
    // With 0.6 for the whole and 0.2 and 0.7 for the parts, the parts rise to 0.6 and 0.7 and the
    // whole falls to 0.
    for (CharacterCell& part : parts) part.Margin = std::max(part.Margin, whole.Margin);
    whole.Margin = 0;
  }
}

double SmallestMargin(std::span<const CharacterCell> parts) {
  return parts.empty() ? 0 : std::ranges::min_element(parts, {}, &CharacterCell::Margin)->Margin;
}

Cells ChooseCellReadings(const Vector<SplitCandidates>& candidates) {
  Cells cells;
  cells.reserve(2 * candidates.size());
  for (const SplitCandidates& candidate : candidates) {
    std::span<const CharacterCell> surest = candidate.Parts(1);
    for (const int count : {2, 3}) {
      // A split that was not made counts as 0, and on a tie the fewer parts stay. Halves at 0.7
      // and 0.3 lose to a whole at 0.4.
      if (SmallestMargin(candidate.Parts(count)) > SmallestMargin(surest)) surest = candidate.Parts(count);
    }
    cells.insert(cells.end(), surest.begin(), surest.end());
  }
  cells.resize(std::min(Count(cells), kMaxAssembledCells));
  return cells;
}

}  // namespace yelm
