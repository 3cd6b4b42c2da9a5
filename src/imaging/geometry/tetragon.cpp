/*
 * Answers which pixels an outline covers, whether points, boxes and outlines lie in one another,
 * and builds moved, shrunk or divided outlines. Row spans are the base: each end is found by
 * RowEnd, and columns go through the same code on the transposed outline. The overlap test runs
 * from cheap separation checks to a walk over rows. Shrinking works on side lines rather than
 * corners, and the outline is replaced only after the new corners have passed IsWellFormed.
 */
#include "imaging/geometry/tetragon.h"

#include <cmath>

#include "core/arithmetic.h"
#include "core/containers.h"
#include "core/image.h"
#include "imaging/geometry/linear_algebra.h"
#include "imaging/geometry/measures.h"

namespace yelm {
namespace {

// In pixels, between any two corners, diagonals included.
constexpr double kLeastCornerDistance = 24;
// The determinant is the cross product of two unnormalised side directions, so it grows with both
// side lengths and gets this small only for sides that are nearly parallel or have almost no
// length.
constexpr double kLeastSideDeterminant = 1e-7;

// Where a row meets the outline on the side from `top` to `bottom`. Above and below that side the row can still meet
// the top or bottom side, which lead to the other two corners.
int RowEnd(int row, Point top, Point bottom, const Tetragon& outline, int missing) {
  const auto within = [row](double low, double high) { return low <= row && row <= high; };
  const auto& [top_left, top_right, bottom_left, bottom_right] = outline;
  if (within(top.y, bottom.y)) return GetLineXAtRow(top, bottom, row);
  // A level top side has no single x for its row, and GetLineXAtRow would give the left corner for
  // both ends, so the side's own corner is used.
  if (row == top_left.y && row == top_right.y) return TruncToInt(top.x + 0.5);
  if (within(std::min(top_left.y, top_right.y), top.y)) return GetLineXAtRow(top_left, top_right, row);
  if (row == bottom_left.y && row == bottom_right.y) return TruncToInt(bottom.x + 0.5);
  if (within(bottom.y, std::max(bottom_left.y, bottom_right.y))) return GetLineXAtRow(bottom_left, bottom_right, row);
  return missing;
}

// Strict, so outlines whose extreme rows touch are not separated. Passing transposed outlines asks
// the same question about left and right.
bool LiesWhollyAbove(const Tetragon& upper, const Tetragon& lower) {
  return std::min(lower.top_left.y, lower.top_right.y) > std::max(upper.bottom_left.y, upper.bottom_right.y);
}

bool ShareARow(const Tetragon& a, const Tetragon& b) {
  // Rows beyond any image are not worth walking, however far a caller's corners reach.
  const Span rows =
      Span{TruncToInt(std::min(a.top_left.y, a.top_right.y)), TruncToInt(std::max(a.bottom_left.y, a.bottom_right.y))}
          .ClippedTo({-4 * kMaxImageSide, 4 * kMaxImageSide});
  for (int row = rows.first; row <= rows.last; ++row) {
    const Span in_a = GetTetragonRowSpan(a, row);
    const Span in_b = GetTetragonRowSpan(b, row);
    // A row counts only where both outlines are wider than one pixel. This also drops the usual
    // span of a missed row, whose first end exceeds its last.
    if (in_a.first < in_a.last && in_b.first < in_b.last && !in_a.ClippedTo(in_b).empty()) return true;
  }
  return false;
}

// The equation of the line through `anchor` and along `direction`, moved clockwise-inwards by `distance`.
Triple MovedLine(Point anchor, Point direction, double distance) {
  const double length = ComputePointDistance({}, direction);
  return {-direction.y, direction.x, -direction.y * anchor.x + direction.x * anchor.y + length * distance};
}

// Shrinking by too much lets opposite sides pass each other, which the order tests catch: a box 30
// wide moved in by 20 has its left side at 20 and its right side at 10. Convexity is not demanded.
bool IsWellFormed(const Tetragon& outline) {
  for (int i = 0; i < Count(kCorners); ++i) {
    for (int j = 0; j < i; ++j) {
      const Point gap = outline.*kCorners[i] - outline.*kCorners[j];
      if (Square(gap.x) + Square(gap.y) < Square(kLeastCornerDistance)) return false;
    }
  }
  const auto& [top_left, top_right, bottom_left, bottom_right] = outline;
  return top_left.x < top_right.x && bottom_left.x < bottom_right.x && top_left.y < bottom_left.y &&
         top_right.y < bottom_right.y;
}

// Piece `index` of a segment cut into `count` equal pieces.
Segment PieceOf(const Segment& whole, int count, int index) {
  const Point step = (whole.to - whole.from) / count;
  const Point from = whole.from + step * index;
  return {from, from + step};
}

}  // namespace

Segment SideOf(const Tetragon& outline, Side side) {
  const PerSide<Segment> sides{.left = {outline.top_left, outline.bottom_left},
                               .right = {outline.top_right, outline.bottom_right},
                               .top = {outline.top_left, outline.top_right},
                               .bottom = {outline.bottom_left, outline.bottom_right}};
  return sides[side];
}

// The mean of the four corners, which is in general not the centre of the area.
Point CentreOf(const Tetragon& outline) {
  return (outline.top_right + outline.top_left + outline.bottom_left + outline.bottom_right) * 0.25;
}

int GetLineXAtRow(Point from, Point to, int row) { return RoundToInt(GetLineXAtY(from, to, row)); }

// The two ends are found independently, each starting from its own side of the outline.
Span GetTetragonRowSpan(const Tetragon& outline, int row) {
  return {RowEnd(row, outline.top_left, outline.bottom_left, outline, kEmptySpan.first),
          RowEnd(row, outline.top_right, outline.bottom_right, outline, kEmptySpan.last)};
}

// After transposing, the top side plays the part of the left one, so the span runs from the top
// side to the bottom side.
Span GetTetragonColumnSpan(const Tetragon& outline, int column) {
  return GetTetragonRowSpan(Transposed(outline), column);
}

// Each limit works in one direction only, so corners beyond the image's edges pass as well. For a
// width of 1000 the right corners need an x above 992.
bool ReachesImageCorners(const Tetragon& outline, Size image) {
  constexpr int kTolerance = 8;  // pixels
  return std::max({outline.top_left.x, outline.bottom_left.x, outline.top_left.y, outline.top_right.y}) < kTolerance &&
         std::min(outline.top_right.x, outline.bottom_right.x) > image.width - kTolerance &&
         std::min(outline.bottom_left.y, outline.bottom_right.y) > image.height - kTolerance;
}

// A missed row or column gives kEmptySpan, which contains nothing, so such a point is outside.
bool IsPointInTetragon(const Tetragon& outline, int x, int y) {
  return GetTetragonRowSpan(outline, y).Contains(x) && GetTetragonColumnSpan(outline, x).Contains(y);
}

// SideOf runs the left and the right side both downwards, so the inside has a positive distance
// from one and a negative distance from the other. Comparing with the centre avoids a sign rule
// for each side. A distance of exactly 0 rejects nothing, so points on a side line count as
// inside.
bool IsPointInTetragonBySides(const Tetragon& outline, Point point) {
  const Point centre = CentreOf(outline);
  return std::ranges::none_of(kSides, [&](Side side) {
    const auto [from, to] = SideOf(outline, side);
    const double of_centre = ComputeSignedPointLineDistance(from, to, centre);
    const double of_point = ComputeSignedPointLineDistance(from, to, point);
    return (of_centre > 0 && of_point < 0) || (of_centre < 0 && of_point > 0);
  });
}

// The inner outline's border belongs to the inner outline, so it is not between.
bool IsPointBetweenTetragons(const Tetragon& outer, const Tetragon& inner, int x, int y) {
  return IsPointInTetragon(outer, x, y) && !IsPointInTetragon(inner, x, y);
}

// Judged by the four corners of the box alone.
bool IsRectangleBetweenTetragons(const Tetragon& outer, const Tetragon& inner, const Rect& box) {
  const auto between = [&](int x, int y) { return IsPointBetweenTetragons(outer, inner, x, y); };
  return between(box.left, box.top) && between(box.right, box.top) && between(box.left, box.bottom) &&
         between(box.right, box.bottom);
}

bool AnyCornerInTetragon(const Tetragon& outline, const Tetragon& corners) {
  return std::ranges::any_of(kCorners,
                             [&](Corner corner) { return IsPointInTetragonBySides(outline, corners.*corner); });
}

// Corner tests run both ways because a small outline inside a large one holds none of the large
// one's corners. Two bars crossing like a plus sign hold no corner of each other at all, and
// ShareARow finds those. It comes last because its cost grows with the height of `a`.
bool TestTetragonsOverlap(const Tetragon& a, const Tetragon& b) {
  if (LiesWhollyAbove(a, b) || LiesWhollyAbove(b, a) || LiesWhollyAbove(Transposed(a), Transposed(b)) ||
      LiesWhollyAbove(Transposed(b), Transposed(a))) {
    return false;
  }
  return AnyCornerInTetragon(a, b) || AnyCornerInTetragon(b, a) || ShareARow(a, b);
}

bool ShrinkTetragon(Tetragon& outline, double distance) {
  const auto& [top_left, top_right, bottom_left, bottom_right] = outline;
  // The directions go round clockwise: top to the right, right downwards, bottom to the left, left
  // upwards. Reversing one would move that side outwards. A square from (0, 0) to (100, 100) and
  // distance 10 gives (10, 10) to (90, 90).
  const Triple top = MovedLine(top_left, top_right - top_left, distance);
  const Triple left = MovedLine(top_left, top_left - bottom_left, distance);
  const Triple right = MovedLine(bottom_right, bottom_right - top_right, distance);
  const Triple bottom = MovedLine(bottom_right, bottom_left - bottom_right, distance);

  Tetragon moved{};
  const auto meet = [](const Triple& first, const Triple& second, Point& corner) {
    const auto solution = Solve2x2(first, second, kLeastSideDeterminant);
    if (solution) corner = {(*solution)[0], (*solution)[1]};
    return solution.has_value();
  };
  const bool accepted = meet(top, left, moved.top_left) && meet(top, right, moved.top_right) &&
                        meet(bottom, left, moved.bottom_left) && meet(bottom, right, moved.bottom_right) &&
                        IsWellFormed(moved);
  // The names bound above refer into `outline`, so it must stay untouched until all corners are
  // solved.
  if (accepted) outline = moved;
  return accepted;
}

Tetragon SetTetragonShrunk(const Tetragon& outline, int margin, int dpi) {
  Tetragon shrunk = outline;
  if (margin == 0) return shrunk;
  const double extent = std::min(outline.top_right.x - outline.top_left.x, outline.bottom_left.y - outline.top_left.y);
  // Dividing by 200 with the margin's own sign gives a positive distance, which the upper limit
  // needs; the sign returns in the call below. A margin of -10 at 300 dpi gives 15, and the
  // outline grows by 15 if its extent is at least 240. An extent below 16 allows no movement.
  const double distance = std::min(MulDiv(margin, dpi, margin > 0 ? 200 : -200), TruncToInt(extent) / 16);
  ShrinkTetragon(shrunk, margin > 0 ? distance : -distance);
  return shrunk;
}

void OffsetTetragon(Tetragon& outline, double dx, double dy) {
  for (const Corner corner : kCorners) outline.*corner = outline.*corner + Point{dx, dy};
}

void ScaleTetragon(Tetragon& outline, double x_factor, double y_factor) {
  for (const Corner corner : kCorners) {
    (outline.*corner).x *= x_factor;
    (outline.*corner).y *= y_factor;
  }
}

void LimitRowSpansToMargin(std::span<Span> rows, int width, int margin) {
  for (int y = 0; y < Count(rows); ++y) {
    // With 100 rows and a margin of 5, rows 5 to 94 keep a span.
    const bool inside = y >= margin && y < Count(rows) - margin;
    rows[y] = inside ? rows[y].ClippedTo({margin, width - margin}) : kEmptySpan;
  }
}

// The left and right sides are cut into rows first, then the row's upper and lower edges into
// columns, so cells follow a slanting outline. On a square of side 100, grid 4 by 2 and cell (1,
// 1) give x from 25 to 50 and y from 50 to 100.
Tetragon GetTetragonGridCell(const Tetragon& outline, Size grid, PixelPoint cell) {
  // This also keeps an empty grid from reaching the divisions in PieceOf.
  if (!BoundsOf(grid).Contains(cell.x, cell.y)) return outline;
  const Segment left = PieceOf(SideOf(outline, Side::kLeft), grid.height, cell.y);
  const Segment right = PieceOf(SideOf(outline, Side::kRight), grid.height, cell.y);
  const Segment top = PieceOf({left.from, right.from}, grid.width, cell.x);
  const Segment bottom = PieceOf({left.to, right.to}, grid.width, cell.x);
  return {top.from, top.to, bottom.from, bottom.to};
}

}  // namespace yelm
