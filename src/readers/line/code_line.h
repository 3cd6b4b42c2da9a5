// A line of fixed-pitch characters in a page. All geometry is worked out in the line's frame, in which it runs along x:
// the page itself for a horizontal line, and the transposed page for a vertical one.
#pragma once

#include "core/arithmetic.h"
#include "imaging/geometry/tetragon.h"
#include "imaging/geometry/tetragon_sides.h"

namespace yelm {

enum class LineOrientationCode : int {
  kUndecided,
  kUpright,
  kUpsideDown,
  kDownwards,  // reads after a quarter turn counter-clockwise
  kUpwards,
};

constexpr Size Transposed(Size size) { return {size.height, size.width}; }
constexpr Rect Transposed(const Rect& box) { return box.Transposed(); }
constexpr PixelPoint Transposed(PixelPoint pixel) { return {pixel.y, pixel.x}; }
constexpr TetragonSides Transposed(const TetragonSides& sides) {
  return {sides.top, sides.bottom, sides.left, sides.right};
}

// From the page into the frame of a line along `axis`, or back.
template <typename Shape>
constexpr Shape Reframed(Axis axis, const Shape& shape) {
  return axis == Axis::kHorizontal ? shape : Transposed(shape);
}

constexpr SideEquation StraightSide(double slope, double offset) { return {0, slope, offset, offset}; }

struct CodeLine {
  Axis axis = Axis::kHorizontal;
  double slope = 0;
  double offset = 0;

  constexpr double At(double along) const { return slope * along + offset; }
  // The offsets of the parallel and of the perpendicular through a point of the frame.
  constexpr double Across(Point point) const { return point.y - slope * point.x; }
  constexpr double Along(Point point) const { return point.x + slope * point.y; }

  constexpr SideEquation Parallel(double shift) const { return StraightSide(slope, offset + shift); }
  constexpr SideEquation PerpendicularThrough(Point point) const { return StraightSide(-slope, Along(point)); }
};

// The turn after which a line reads from left to right.
constexpr Turn UprightingTurn(Axis axis, LineOrientationCode orientation) {
  using enum LineOrientationCode;
  if (axis == Axis::kHorizontal)
    return orientation == kUndecided || orientation == kUpright ? Turn::kNone : Turn::kHalf;
  return orientation == kUndecided || orientation == kDownwards ? Turn::kQuarter : Turn::kThreeQuarters;
}

// Halves go up, and what is negative is cut towards zero. Held to a range in which sums of positions are safe.
constexpr int ToPixel(double position) {
  constexpr int kBeyondAnyPage = 1'000'000;
  return std::clamp(TruncToInt(position + 0.5), -kBeyondAnyPage, kBeyondAnyPage);
}

}  // namespace yelm
