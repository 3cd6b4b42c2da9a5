#pragma once

#include "barcode/engine/lines/heading.h"

namespace yelm::engine {

inline constexpr int kMostDataColumns = 30;

// What one column of row indicators says about its PDF417 symbol, and where its rows lie.
struct OKU_RowModel {
  Heading heading = Heading::kRight;
  int threshold = 0;
  int rows = 0;
  int columns = 0;  // of data
  int level = 0;    // of error correction
  double quality = 0;
  StraightLine column;      // the depth at which the indicators begin
  int codeword_width = 0;   // pixels along the scan lines
  StraightLine row_number;  // the middle of the first row is 1

  double PositionOfRow(double row) const { return (row - row_number.intercept) / row_number.slope; }
  Point PointOfRow(double row) const { return PointAt(heading, PositionOfRow(row), column.At(PositionOfRow(row))); }
  Point Top() const { return PointOfRow(0.5); }
  Point Bottom() const { return PointOfRow(rows + 0.5); }
};

// Whether these can be the two sides of one symbol. If they differ about the columns, their distance settles it.
bool OKU_RowModelsAgree(OKU_RowModel& left, OKU_RowModel& right);
bool OKU_SameRowModel(const OKU_RowModel& a, const OKU_RowModel& b);

}  // namespace yelm::engine
