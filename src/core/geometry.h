/*
 * Supplies the value types for positions, extents and quarter turns that pixel code and outline
 * code share. Integer spans and boxes include their last position, so lengths are last minus first
 * plus one, and a default one is empty. Real-valued points and tetragons come from the C interface
 * and get their arithmetic here. Several helpers compute on enumerator values, so the order of
 * sides and turns must not change.
 */
#pragma once

#include <algorithm>
#include <array>

#include "yelm/yelm.h"

// Points and tetragons are the public C records, so their operators belong to the global namespace. Having no
// constructors, they must be declared with {}.
constexpr YelmPoint operator+(YelmPoint a, YelmPoint b) { return {a.x + b.x, a.y + b.y}; }
constexpr YelmPoint operator-(YelmPoint a, YelmPoint b) { return {a.x - b.x, a.y - b.y}; }
constexpr YelmPoint operator*(YelmPoint point, double factor) { return {point.x * factor, point.y * factor}; }
constexpr YelmPoint operator/(YelmPoint point, double divisor) { return {point.x / divisor, point.y / divisor}; }
// Compares exactly, without a tolerance, so results of different computations may differ in the
// last bits.
constexpr bool operator==(YelmPoint a, YelmPoint b) { return a.x == b.x && a.y == b.y; }
constexpr bool operator==(const Tetragon& a, const Tetragon& b) {
  return a.top_left == b.top_left && a.top_right == b.top_right && a.bottom_left == b.bottom_left &&
         a.bottom_right == b.bottom_right;
}

namespace yelm {

using Point = YelmPoint;

struct PixelPoint {
  int x = 0;
  int y = 0;

  bool operator==(const PixelPoint&) const = default;
};

struct Size {
  int width = 0;
  int height = 0;

  bool operator==(const Size&) const = default;
};

// Both ends are included.
struct Span {
  int first = 0;
  int last = -1;

  constexpr bool empty() const { return last < first; }
  // From 3 to 5 gives 3. An empty span can give a negative length, as 10 to 4 gives -5, so test
  // empty() first.
  constexpr int length() const { return last - first + 1; }
  constexpr bool Contains(int position) const { return first <= position && position <= last; }
  // Spans that do not meet give an empty one: 0 to 4 clipped to 10 to 20 becomes 10 to 4.
  constexpr Span ClippedTo(Span limits) const { return {std::max(first, limits.first), std::min(last, limits.last)}; }
  bool operator==(const Span&) const = default;
};

// All four edges are included.
struct Rect {
  int left = 0;
  int top = 0;
  int right = -1;
  int bottom = -1;

  constexpr bool empty() const { return right < left || bottom < top; }
  constexpr int width() const { return right - left + 1; }
  constexpr int height() const { return bottom - top + 1; }
  constexpr Size size() const { return {width(), height()}; }
  // Widened before multiplying, since the product of two int sides may not fit an int. For an
  // empty box with both extents negative the product is positive, so it cannot stand in for
  // empty().
  constexpr int64_t area() const { return int64_t{width()} * height(); }
  constexpr Span columns() const { return {left, right}; }
  constexpr Span rows() const { return {top, bottom}; }

  constexpr bool Contains(int x, int y) const { return columns().Contains(x) && rows().Contains(y); }
  constexpr bool Contains(const Rect& other) const {
    return left <= other.left && right >= other.right && top <= other.top && bottom >= other.bottom;
  }
  constexpr Rect ClippedTo(const Rect& limits) const {
    return {std::max(left, limits.left), std::max(top, limits.top), std::min(right, limits.right),
            std::min(bottom, limits.bottom)};
  }
  // Takes the edges as they are, even of an empty box: the default one united with 10, 10, 20, 20
  // gives 0, 0, 20, 20.
  constexpr Rect UnitedWith(const Rect& other) const {
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
  }
  // Negative amounts shrink the box, possibly until it is empty.
  constexpr Rect Grown(int dx, int dy) const { return {left - dx, top - dy, right + dx, bottom + dy}; }
  constexpr Rect Shifted(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  constexpr Rect Transposed() const { return {top, left, bottom, right}; }
  bool operator==(const Rect&) const = default;
};

// A size of 100 x 50 gives right 99 and bottom 49; a size of 0 x 0 gives an empty box.
constexpr Rect BoundsOf(Size size) { return {0, 0, size.width - 1, size.height - 1}; }
constexpr Point Transposed(Point point) { return {point.y, point.x}; }
constexpr Point Midpoint(Point a, Point b) { return (a + b) * 0.5; }
// The casts are needed because braces do not allow an int variable to narrow to double.
constexpr Point ToPoint(PixelPoint pixel) { return {static_cast<double>(pixel.x), static_cast<double>(pixel.y)}; }

enum class Axis { kHorizontal, kVertical };
inline constexpr Axis kAxes[] = {Axis::kHorizontal, Axis::kVertical};

// Opposite and SideBit compute with these values, so each pair must stay together and start at an
// even number.
enum class Side { kLeft, kRight, kTop, kBottom };
inline constexpr Side kSides[] = {Side::kLeft, Side::kRight, Side::kTop, Side::kBottom};

constexpr bool IsVertical(Side side) { return side == Side::kLeft || side == Side::kRight; }
// Left and top: the sides from which the page lies towards growing coordinates.
constexpr bool IsNearSide(Side side) { return side == Side::kLeft || side == Side::kTop; }
// Flipping the lowest bit swaps the partners: left 0 with right 1, top 2 with bottom 3.
constexpr Side Opposite(Side side) { return static_cast<Side>(static_cast<int>(side) ^ 1); }
// 1 left, 2 right, 4 top, 8 bottom.
constexpr int SideBit(Side side) { return 1 << static_cast<int>(side); }

// One value for each side of a page.
template <typename T>
struct PerSide {
  T left{};
  T right{};
  T top{};
  T bottom{};

  constexpr T& operator[](Side side) { return Pick(*this, side); }
  constexpr const T& operator[](Side side) const { return Pick(*this, side); }
  bool operator==(const PerSide&) const = default;

 private:
  // The deduced type of self carries its constness, so one body serves both operators.
  static constexpr auto& Pick(auto& self, Side side) {
    if (IsVertical(side)) return side == Side::kLeft ? self.left : self.right;
    return side == Side::kTop ? self.top : self.bottom;
  }
};

// For loops over the corners of a tetragon, in their order: for (const Corner corner : kCorners) outline.*corner
using Corner = Point Tetragon::*;
// Row by row, not around the outline: joining the corners in this order would cross the tetragon.
inline constexpr std::array<Corner, 4> kCorners = {&Tetragon::top_left, &Tetragon::top_right, &Tetragon::bottom_left,
                                                   &Tetragon::bottom_right};

// The corners lie on the included edge pixels, so a box 100 pixels wide spans a distance of 99.
constexpr Tetragon ToTetragon(const Rect& box) {
  return {ToPoint({box.left, box.top}), ToPoint({box.right, box.top}), ToPoint({box.left, box.bottom}),
          ToPoint({box.right, box.bottom})};
}

// Quarter turns counter-clockwise: one turn takes pixel (x, y) of a W x H image to (y, W - 1 - x).
enum class Turn { kNone, kQuarter, kHalf, kThreeQuarters };

// Keeps the lowest two bits, which wraps any count, negative ones too: 5 becomes 1 and -1 becomes
// 3.
constexpr Turn TurnOf(int quarters) { return static_cast<Turn>(quarters & 3); }
// A quarter, 1, becomes -1 and wraps to three quarters; a half turn, -2 wrapping to 2, is its own
// inverse.
constexpr Turn Inverse(Turn turn) { return TurnOf(-static_cast<int>(turn)); }
constexpr bool SwapsAxes(Turn turn) { return turn == Turn::kQuarter || turn == Turn::kThreeQuarters; }
constexpr Size Turned(Size size, Turn turn) { return SwapsAxes(turn) ? Size{size.height, size.width} : size; }

}  // namespace yelm
