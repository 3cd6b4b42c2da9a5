/*
 * Edits a line's cells in place, so that a cell's reading, its class scores and its case flag
 * change together.
 */
#include "text/recognition/free_reading/line_editor.h"

namespace yelm {

void LineEditor::SetCellCharacter(int index, char character) {
  CharacterCell& cell = cells[index];
  if (!alphabet.Has(character) || !cell.HasClass(cell.Best)) return;
  // A small letter without a class of its own falls back on its capital's class.
  const char reading = cell.HasClass(character) ? character : ToUpper(character);
  if (cell.HasClass(reading)) {
    // With 0.9 for "O" and 0.4 for "0", a change to "0" leaves it with 0.9.
    std::swap(cell.ScoreOf(cell.Best), cell.ScoreOf(reading));
  } else if (IsLower(character)) {
    return;
  }
  cell.Best = reading;
  cell.LowerCase = IsLower(character);
}

void LineEditor::Translate(int index, std::string_view from, std::string_view into) {
  const size_t found = from.find((*this)[index]);
  if (found != from.npos) SetCellCharacter(index, into[found]);
}

void LineEditor::MergeWithNext(int index) {
  cells[index].box = cells[index].box.UnitedWith(cells[index + 1].box);
  cells.erase(cells.begin() + index + 1);
}

}  // namespace yelm
