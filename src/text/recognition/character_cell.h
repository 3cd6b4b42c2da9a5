// What all steps of reading a line work on.
#pragma once

#include "core/text.h"
#include "imaging/geometry/measures.h"
#include "networks/evaluator.h"
#include "records/text_lines.h"

namespace yelm {

// A box of the page and what it reads as.
struct CharacterCell {
  Rect box;
  PrincipalAxis axis;  // of its largest component
  char Best = ' ';
  char Second = ' ';
  double Margin = 0;  // by which the best class leads
  double BestScore = 0;
  bool LowerCase = false;  // also when `Best` is the capital that stands for a small letter
  ClassScores Scores;

  bool is_blank() const { return Best == ' '; }
  // A straight stroke, whatever its slant.
  bool is_bar() const { return axis.moment_ratio < 0.03; }
  char character() const { return LowerCase ? ToLower(Best) : Best; }
  bool HasClass(char wanted) const { return Contains(Scores.classes, wanted); }
  // The character must be a class.
  double& ScoreOf(char wanted) { return Scores.values[Scores.classes.find(wanted)]; }
  // Takes the best two classes anew from the scores.
  void Rank();
};

using Cells = Vector<CharacterCell>;

CharacterCell BlankCell(const Rect& box);
// Nothing is added to a full line.
bool InsertCell(Cells& cells, int position, const CharacterCell& cell);
// Swaps the edges of boxes that are inside out, as those of inserted cells can be.
void NormalizeBoxes(Cells& cells);

// A cell that may be two or three touching characters. A split that was not made has no parts.
struct SplitCandidates {
  CharacterCell whole;
  Cells halves;
  Cells thirds;

  // The most characters that it can yield.
  int capacity() const { return !thirds.empty() ? 3 : !halves.empty() ? 2 : 1; }
  // For 0 to 3 characters.
  std::span<const CharacterCell> Parts(int count) const;
};

inline constexpr int kMaxAssembledCells = 1020;

// Characters that the networks cannot tell apart, two by two. Where a network has only one of a pair, it stands for
// both.
inline constexpr std::string_view ConfusionPairs = "CcKkMmOoPpSsUuVvWwXxYyZzO0o0|I|/|\\|1|l,',`-_";
// Those of them that differ by their place between the lines of the script.
inline constexpr std::string_view CasePairs = ConfusionPairs.substr(0, 30);

}  // namespace yelm
