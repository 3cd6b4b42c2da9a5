#pragma once

#include "text/recognition/character_cell.h"
#include "text/recognition/field_template.h"

namespace yelm {

// The cells of a line as text that can be corrected, within its alphabet.
struct LineEditor {
  static constexpr char kBeyondLine = '\0';

  int size() const { return Count(cells); }
  // The class that a cell reads, so a small "l" is an "L".
  char operator[](int index) const { return index >= 0 && index < size() ? cells[index].Best : kBeyondLine; }
  bool IsBlankOrBeyond(int index) const { return (*this)[index] == ' ' || (*this)[index] == kBeyondLine; }

  // Does nothing when the alphabet lacks the character, or the cell's reading is not one of the network's classes.
  void SetCellCharacter(int index, char character);
  // Changes a reading that occurs in `from` into the character at the same place of `into`.
  void Translate(int index, std::string_view from, std::string_view into);
  // The cell at `index` takes over the box of the next one, which goes.
  void MergeWithNext(int index);

  // Calls visit(Span) for each run of cells between blanks.
  template <typename Visit>
  void ForEachWord(Visit visit) const {
    for (int first = 0, end = 0; first < size(); first = ++end) {
      while (!IsBlankOrBeyond(end)) ++end;
      if (end > first) visit(Span{first, end - 1});
    }
  }

  Cells& cells;
  const Alphabet& alphabet;
};

}  // namespace yelm
