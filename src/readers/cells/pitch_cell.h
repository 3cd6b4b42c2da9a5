// One character position of a line with a fixed pitch, in the line's upright bitonal band.
#pragma once

#include "networks/classifier.h"
#include "readers/line/reading_direction.h"

namespace yelm {

// The distance between the anchors of two neighbouring cells; all 0 where a chain ends.
struct CellGap {
  int pixels = 0;
  int pitches = 0;
};

struct PitchCell {
  Rect box;
  int anchor = 0;  // its position along the line
  CellGap before;
  CellGap after;
  bool empty = false;
  CharacterReading reading;
};
using PitchCells = Vector<PitchCell>;

// The digit of a reading is its lead in tenths, at most 9. The machine-readable zone cuts the lead down to its tenths,
// the MICR line rounds it: two scales, which the texts of either reader keep.
inline int TruncatedConfidence(const CharacterReading& reading) {
  return TruncToInt(std::min(9.0, reading.margin() * 10));
}
inline int RoundedConfidence(const CharacterReading& reading) { return std::min(9, RoundToInt(reading.margin() * 10)); }

inline constexpr CharacterReading kBlankReading{' ', ' ', 1, 0};
inline constexpr CharacterReading kDashReading{'-', '-', 1, 0};

// Empty cells and flat marks are told without the network.
Result<CharacterReading> ReadCell(ImageView band, const PitchCell& cell, const CharacterSet& characters,
                                  double character_height);

// The pitch according to the gaps between characters that are neighbours or have one position between them.
class PitchMean {
 public:
  void Add(double gap, int pitches) {
    if (pitches != 1 && pitches != 2) return;
    sum_ += gap;
    pitches_ += pitches;
  }
  double ValueOr(double expected) const { return pitches_ >= kMinPitches ? sum_ / pitches_ : expected; }

 private:
  static constexpr int kMinPitches = 6;

  double sum_ = 0;
  int pitches_ = 0;
};

}  // namespace yelm
