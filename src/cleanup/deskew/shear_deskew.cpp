/*
 * Approximates a small rotation by moving whole pixels. ShearRows copies the rows of the usable
 * page sideways into an intermediate image, and ShearColumns then fetches the output from it,
 * reading farther down or up from column to column. Both use the same tangent, and the
 * intermediate image is taller than the output by the rise across its width.
 */
#include "cleanup/deskew/shear_deskew.h"

#include <cmath>

#include "cleanup/geometry/window_copy.h"
#include "core/arithmetic.h"
#include "core/settings_reader.h"
#include "imaging/channel_dispatch.h"
#include "imaging/geometry/tetragon.h"

namespace yelm {
namespace {

constexpr int kFirstColumnOfTopRow = 8;

// The right-hand corner that lies farthest out stays in the last column, and rows move by their distance from it.
void ShearRows(ImageView page, const RotatedRect& rect, const Tetragon& use_page, double tangent,
               MutableImageView sheared) {
  const bool clockwise = rect.Angle >= 0;
  const Point pivot = clockwise ? use_page.bottom_right : use_page.top_right;
  const Span rows = clockwise ? Span{TruncToInt(use_page.top_left.y), TruncToInt(pivot.y)}
                              : Span{TruncToInt(pivot.y), TruncToInt(use_page.bottom_left.y)};
  const Span present = rows.ClippedTo(page.bounds().rows());
  for (int y = present.first; y <= present.last; ++y) {
    const int row = SaturateToInt(int64_t{y} - TruncToInt(rect.ShiftY));
    Span columns = GetTetragonRowSpan(use_page, y);
    if (!sheared.bounds().rows().Contains(row) || columns.first > page.width() || columns.last < 0) continue;
    columns.first = std::max(std::min(columns.first, page.width() - 1), y == 0 ? kFirstColumnOfTopRow : 0);
    // With a tangent of 0.01, an output 1000 wide and the pivot at (1100, 2000), row 2000 moves by
    // -100 and row 1900 by -101.
    const double offset = (std::trunc(pivot.y) - y) * tangent + pivot.x - sheared.width();
    const int shift = TruncToInt(-offset);
    // A row that reaches the last column stops short of it.
    columns.last = std::min(columns.last, SaturateToInt(int64_t{sheared.width()} - 2 - shift));
    CopyRowPart(page, y, columns, sheared, row, shift);
  }
}

// The columns of a bitonal image move eight at a time.
void ShearColumns(ImageView sheared, double degrees, double tangent, MutableImageView output) {
  const int columns_per_unit = output.is_bitonal() ? 8 : 1;
  // A negative angle makes the rises fall from left to right, so they start high enough not to
  // drop below 0. With a tangent of -0.01 and a width of 1000 they run from 10 down to 0.
  const double start = degrees >= 0 ? 0 : -std::trunc(output.width() * tangent);
  Vector<int> rises(DivideRoundingUp(output.width(), columns_per_unit));
  for (int unit = 0; unit < Count(rises); ++unit) rises[unit] = TruncToInt(start + unit * columns_per_unit * tangent);

  for (int y = 0; y < output.height(); ++y) {
    for (int unit = 0; unit < Count(rises); ++unit) {
      // Pixels without a source row keep what the caller has painted.
      if (!sheared.bounds().rows().Contains(y + rises[unit])) continue;
      const int byte = unit * output.channels();
      std::copy_n(sheared.row(y + rises[unit]) + byte, ColorChannelsOf(output), output.row(y) + byte);
    }
  }
}

}  // namespace

Status DeskewByShears(ImageView page, const RotatedRect& rect, const Tetragon& use_page, MutableImageView output) {
  const double tangent = std::tan(rect.Angle * kPi / 180);
  // Nearly 1 is added so that truncation rounds up: 12.3 becomes 13.2999 and then 13 extra rows.
  const double rise = std::abs(tangent) * output.width() + 0.9999;
  // Written as a negation so that a result that is not a number is refused as well.
  if (!(rise + output.height() < kLargestSetting)) return kBadSize;
  Image sheared({output.width(), output.height() + TruncToInt(rise)}, page.format(), page.resolution());
  ShearRows(page, rect, use_page, tangent, sheared);
  ShearColumns(sheared, rect.Angle, tangent, output);
  return kOk;
}

}  // namespace yelm
