/*
 * Turns a character's box into a glyph grid, scores it with one slot of the network table and
 * reduces the scores to the best two classes. An alphabet has to be applied before that reduction
 * to have an effect.
 */
#include "networks/classifier.h"

#include "core/text.h"
#include "imaging/best_score.h"

namespace yelm {

Result<ClassScores> ClassifyCharacter(ImageView image, Rect box, int slot, Variants variants) {
  YELM_ASSIGN(const NetworkTable* table, NetworkSlotTable());
  return EvaluateNetwork(NormalizeGlyph(image, box), *table, slot, variants);
}

CharacterReading ReadingOf(const ClassScores& scores) {
  // An unusable slot leaves no classes; the reading is then blank with scores of 0.
  if (scores.classes.empty()) return {};
  const auto [best, second, margin] = FindBestAndSecondScore(scores.scores());
  return {scores.classes[best], scores.classes[second], scores.values[best], scores.values[second]};
}

void RestrictToAlphabet(ClassScores& scores, std::string_view alphabet) {
  if (alphabet.empty()) return;
  for (int i = 0; i < Count(scores.classes); ++i) {
    if (!Contains(alphabet, scores.classes[i])) scores.values[i] = 0;
  }
}

Result<CharacterReading> RecognizeCharacter(int slot, ImageView image, Rect box) {
  YELM_ASSIGN(const ClassScores scores, ClassifyCharacter(image, box, slot));
  return ReadingOf(scores);
}

}  // namespace yelm
