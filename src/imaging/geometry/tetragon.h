// Four-cornered outlines. Their corners may lie outside the image, and they need not be convex.
#pragma once

#include <span>

#include "core/geometry.h"

namespace yelm {

// What a row or column that misses an outline gives. Either end can be missing alone.
inline constexpr Span kEmptySpan{9999, -9999};

// The outline through the centres of an image's corner pixels.
constexpr Tetragon ImageCorners(Size size) { return ToTetragon(BoundsOf(size)); }

// Mirrored in the diagonal: x and y change places, and so do the top-right and bottom-left corners.
constexpr Tetragon Transposed(const Tetragon& outline) {
  return {Transposed(outline.top_left), Transposed(outline.bottom_left), Transposed(outline.top_right),
          Transposed(outline.bottom_right)};
}

struct Segment {
  Point from{};
  Point to{};
};

// A side from its upper or left end to the other.
Segment SideOf(const Tetragon& outline, Side side);
Point CentreOf(const Tetragon& outline);

int GetLineXAtRow(Point from, Point to, int row);
// Not clipped to any image.
Span GetTetragonRowSpan(const Tetragon& outline, int row);
Span GetTetragonColumnSpan(const Tetragon& outline, int column);

// Whether every corner lies within 8 pixels of the image's own, so that the page is taken to fill its image.
bool ReachesImageCorners(const Tetragon& outline, Size image);

// By the spans of the pixel's row and column; the border is inside.
bool IsPointInTetragon(const Tetragon& outline, int x, int y);
// By lying with the centre on the same side of all four side lines.
bool IsPointInTetragonBySides(const Tetragon& outline, Point point);
bool IsPointBetweenTetragons(const Tetragon& outer, const Tetragon& inner, int x, int y);
bool IsRectangleBetweenTetragons(const Tetragon& outer, const Tetragon& inner, const Rect& box);
bool AnyCornerInTetragon(const Tetragon& outline, const Tetragon& corners);
bool TestTetragonsOverlap(const Tetragon& a, const Tetragon& b);

// Moves every side inwards, or outwards for a negative distance. False, with the outline as it was, when the result
// would be degenerate.
bool ShrinkTetragon(Tetragon& outline, double distance);
// The outline shrunk by `margin` 200ths of an inch, at most a sixteenth of its size; unchanged when that is refused.
Tetragon SetTetragonShrunk(const Tetragon& outline, int margin, int dpi);
void OffsetTetragon(Tetragon& outline, double dx, double dy);
void ScaleTetragon(Tetragon& outline, double x_factor, double y_factor);

// Keeps the spans, one for each row of an image, `margin` pixels away from its borders.
void LimitRowSpansToMargin(std::span<Span> rows, int width, int margin);
// One cell of a grid of columns and rows laid over the outline; the whole outline for a cell outside the grid.
Tetragon GetTetragonGridCell(const Tetragon& outline, Size grid, PixelPoint cell);

}  // namespace yelm
