/*
 * Turns a fitted cell into a reading, trying its flags and proportions before the classifier.
 */
#include "readers/cells/pitch_cell.h"

namespace yelm {

Result<CharacterReading> ReadCell(ImageView band, const PitchCell& cell, const CharacterSet& characters,
                                  double character_height) {
  if (cell.empty) return kBlankReading;
  const Rect& box = cell.box;
  const int height_it_would_fill = (box.right - box.left) * 10 / 6;
  // For a character height of 30, a box 24 wide and 10 high is a dash: 20 < 30 and 30 < 40.
  if (2 * (box.bottom - box.top) < character_height && character_height < height_it_would_fill) return kDashReading;
  YELM_ASSIGN(const ClassScores scores, ClassifyCharacter(band, box, characters.slot));
  return ReadingWithin(scores, characters);
}

}  // namespace yelm
