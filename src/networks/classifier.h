// The door through which the readers reach the character networks.
#pragma once

#include "networks/evaluator.h"
#include "networks/network_tables.h"

namespace yelm {

// Scores a box of a bitonal image, or of a grey one whose ink is bright, with one slot of the character table.
// For the other tables, hand NormalizeGlyph's grid to EvaluateNetwork or EvaluateNetworks.
Result<ClassScores> ClassifyCharacter(ImageView image, Rect box, int slot, Variants variants = kFiveShifts);

struct CharacterReading {
  char best = ' ';
  char second = ' ';
  double best_score = 0;
  double second_score = 0;

  double margin() const { return best_score - second_score; }
};

// Among equal scores the earlier class wins.
CharacterReading ReadingOf(const ClassScores& scores);
// Sets the scores of the classes outside the alphabet to 0. An empty alphabet allows all.
void RestrictToAlphabet(ClassScores& scores, std::string_view alphabet);

// The best two classes of the box and its four shifts.
Result<CharacterReading> RecognizeCharacter(int slot, ImageView image, Rect box);

}  // namespace yelm
