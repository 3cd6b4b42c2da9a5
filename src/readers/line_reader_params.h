// The tuning of the two readers of code lines: machine-readable zones and the MICR line of cheques.
#pragma once

#include <array>
#include <cstdint>

namespace yelm {

// The defaults are those for cheques.
struct LineReaderParams {
  int EdgeLevelWithLine = 255;  // the higher, the fainter the edges that the outline is sought in
  int EdgeLevelWithoutLine = 250;
  int MinLineCharacters = 5;         // at least 1
  int CandidateCapacity = 256;       // boxes that one threshold may yield
  double MeasureCharHeights = 6.0;   // how far below the line the bottom side may lie
  double MeasureTopInches = 5.5;     // and the top side above it
  int MeasurePercent = 65;           // of a side's votes, that parallel lines need to be part of the same edge
  int MeasurePercentExtra = 5;       // on top of that, for a line to rival the best one
  double MeasureFactor = 1.0;        // degrees within which lines count as parallel
  double MeasureAngle1 = 7.5;        // degrees by which the top side may differ from the line,
  double MeasureAngle2 = 2.0;        // the bottom side,
  double MeasureAngleNoLine = 15.0;  // and any other side
  std::array<uint8_t, 7> CandidateThresholds = {128, 192, 64, 160, 96, 224, 32};
  double MeasureInches1 = 0.45;  // how far a side may be moved outwards: top (which is chosen by size instead),
  double MeasureInches2 = 0.3;   // bottom,
  double MeasureInches3 = 0.4;   // left
  double MeasureInches4 = 0.4;   // and right
};

constexpr LineReaderParams SetChequeReaderDefaults() { return {}; }
constexpr LineReaderParams SetMrzReaderDefaults() {
  return {.CandidateCapacity = 1024, .MeasureTopInches = 5.0, .CandidateThresholds = {128, 96, 160, 64, 192}};
}

}  // namespace yelm
