// The fields of a cheque's code line: auxiliary on-us, transit, on-us and amount. Their layout settles doubtful
// characters and tells the line from the marks around it.
#pragma once

#include "readers/line/line_band.h"

namespace yelm {

inline constexpr char kTransitSymbol = 'C';
inline constexpr char kOnUsSymbol = 'P';
inline constexpr char kAmountSymbol = '/';
inline constexpr char kDashSymbol = '-';

// In cells. Without a transit field both are the whole line.
struct MicrFields {
  bool valid = false;
  Span written;
  Span preprinted;  // without the amount, which another machine adds
};

// Reads every cell, then applies the field rules.
Result<MicrFields> ClassifyMicrCharacters(const UprightBand& band, PitchCells& cells);
// May exchange a cell's two characters, never its scores, and blanks the cells before an amount.
MicrFields ApplyMicrFieldRules(PitchCells& cells);

}  // namespace yelm
