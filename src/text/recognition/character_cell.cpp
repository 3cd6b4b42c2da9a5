/*
 * Carries out the small operations on cells: ranking, insertion, putting box edges in order and
 * access to the parts of a split.
 */
#include "text/recognition/character_cell.h"

#include "networks/classifier.h"

namespace yelm {

void CharacterCell::Rank() {
  const CharacterReading reading = ReadingOf(Scores);
  Best = reading.best;
  Second = reading.second;
  Margin = reading.margin();
  BestScore = reading.best_score;
}

CharacterCell BlankCell(const Rect& box) { return {.box = box, .Margin = 1, .BestScore = 1}; }

bool InsertCell(Cells& cells, int position, const CharacterCell& cell) {
  if (Count(cells) >= kMaxLineCharacters) return false;
  cells.insert(cells.begin() + position, cell);
  return true;
}

void NormalizeBoxes(Cells& cells) {
  for (CharacterCell& cell : cells) {
    if (cell.box.right < cell.box.left) std::swap(cell.box.left, cell.box.right);
    if (cell.box.bottom < cell.box.top) std::swap(cell.box.top, cell.box.bottom);
  }
}

std::span<const CharacterCell> SplitCandidates::Parts(int count) const {
  // A count of 0 gives an empty span, 1 the whole cell. The spans point into this object and must
  // not outlive it.
  if (count <= 1) return {&whole, static_cast<size_t>(count)};
  return count == 2 ? halves : thirds;
}

}  // namespace yelm
