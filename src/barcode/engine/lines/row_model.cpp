/*
 * Compares row models by the middles of their columns, either to pair the left and right side of a
 * symbol, which may rewrite both column counts, or to recognise the same column found twice.
 */
#include "barcode/engine/lines/row_model.h"

#include <optional>

#include "imaging/geometry/measures.h"

namespace yelm::engine {
namespace {

Point MiddleOf(const OKU_RowModel& model) {
  const int middle_row = model.rows / 2;
  return model.PointOfRow(middle_row);
}

// The distance in codewords. None when `right` does not follow `left` in reading direction.
std::optional<double> OKU_RowsBetweenModels(const OKU_RowModel& left, const OKU_RowModel& right) {
  if (SignOf(left.heading) * DepthOf(left.heading, MiddleOf(right) - MiddleOf(left)) < 0) return std::nullopt;
  // The width is measured along the scan lines but the distance is not: at slope 0.75, a width of
  // 20 counts as 20 / 1.25 = 16.
  const double codeword = left.codeword_width / std::sqrt(Square(left.column.slope) + 1);
  return ComputePointDistance(MiddleOf(left), MiddleOf(right)) / codeword;
}

// With integers the limits are rounded down: 17 accepts 12 to 22.
bool IsNear(auto value, auto expected) { return value >= expected * 3 / 4 && value <= expected * 4 / 3; }

}  // namespace

bool OKU_RowModelsAgree(OKU_RowModel& left, OKU_RowModel& right) {
  if (left.heading != right.heading || left.rows != right.rows) return false;
  const std::optional<double> codewords = OKU_RowsBetweenModels(left, right);
  if (!codewords) return false;
  if (left.columns == right.columns) return IsNear(*codewords, left.columns + 1.0);
  // The left indicator takes up one codeword of the distance, and the rest is rounded: 6.2
  // codewords give 5 columns.
  const int columns = TruncToInt(*codewords - 0.5);
  if (columns <= 0 || columns > kMostDataColumns) return false;
  left.columns = right.columns = columns;
  return true;
}

bool OKU_SameRowModel(const OKU_RowModel& a, const OKU_RowModel& b) {
  const Point apart = MiddleOf(a) - MiddleOf(b);
  return a.heading == b.heading && a.rows == b.rows && a.columns == b.columns && a.level == b.level &&
         a.threshold == b.threshold && IsNear(b.codeword_width, a.codeword_width) &&
         std::max(std::abs(apart.x), std::abs(apart.y)) < a.codeword_width * 0.5;
}

}  // namespace yelm::engine
