/*
 * Draws by breaking each shape into upright boxes that PaintBox fills. Lines and parabolas share
 * one path: a SideEquation is evaluated once per pixel along an axis, and a short bar is painted
 * across that axis at the result. Vertical shapes use the same code with columns and rows swapped,
 * either in PaintAlong or by transposing the input first. Circles are painted pixel by pixel
 * through their symmetry.
 */
#include "imaging/drawing/strokes.h"

#include <cmath>

#include "imaging/drawing/ink.h"

namespace yelm {
namespace {

constexpr int kDotPitch = 4;         // pixels
// Counted to each side of the centre, so a hair is 51 pixels long.
constexpr int kCrossHairReach = 25;  // pixels
constexpr Bgr kCrossHairYellow{0, 255, 255};

Ink InkOf(Stroke stroke) { return Ink::ByRed(stroke.color, 128); }

Rect BoxOf(Span columns, Span rows) { return {columns.first, rows.first, columns.last, rows.last}; }

// `along` and `across` are columns and rows for the horizontal axis, and the other way round for the vertical one.
void PaintAlong(MutableImageView image, Axis axis, Span along, Span across, const Ink& ink) {
  PaintBox(image, axis == Axis::kHorizontal ? BoxOf(along, across) : BoxOf(across, along), ink);
}

int LengthAlong(ImageView image, Axis axis) { return axis == Axis::kHorizontal ? image.width() : image.height(); }

// Paints one bar per step along the axis, each 2 x half_width + 1 pixels across. Nothing joins
// neighbouring bars, so a curve steeper than its stroke is thick shows gaps; DrawSegment avoids
// this by its choice of axis.
void DrawCurve(MutableImageView image, Axis axis, const SideEquation& curve, CurveRange range, Stroke stroke) {
  const int length = LengthAlong(image, axis);
  // Brings an end into 0..length, so the loops visit only positions in the image. The upper limit
  // is applied while the value is still a double, before a huge one has to fit an int. A range
  // from -3.5 to 10.9 becomes 0 to 10 and paints positions 0 to 9.
  const auto limited = [&](double end) { return std::max(0, TruncToInt(std::min<double>(end, length))); };
  const auto draw = [&](int first, int end, int pitch) {
    for (int at = first; at < end; at += pitch) {
      PaintAlong(image, axis, {at, at}, SpanAround(TruncToInt(curve.At(at)), stroke.half_width), InkOf(stroke));
    }
  };
  draw(limited(range.from), limited(range.to), 1);
  if (!range.dotted_beyond) return;
  // Dots are one pixel long. Those before the solid part are counted from the image's border (0,
  // 4, 8, ...), those after it from the end of the solid part.
  draw(0, limited(range.from), kDotPitch);
  draw(limited(range.to), length, kDotPitch);
}

// The ends are given as (along, across).
void DrawLineThrough(MutableImageView image, Axis axis, Point from, Point to, Stroke stroke, bool dotted_beyond) {
  // DrawCurve needs an ascending range; swapping the ends changes neither slope nor intercept.
  if (to.x < from.x) std::swap(from, to);
  // The ends must differ in x, which DrawSegment has checked by then. From (2, 5) to (6, 7) the
  // slope is 0.5 and the intercept 4, and positions 2 to 5 are painted, since the range leaves out
  // its end.
  const double slope = (to.y - from.y) / (to.x - from.x);
  DrawCurve(image, axis, {0, slope, from.y - slope * from.x}, {from.x, to.x, dotted_beyond}, stroke);
}

// The two sides of a box that run along the axis; the box is given as if that were the horizontal one.
void DrawOppositeSides(MutableImageView image, Axis axis, const Rect& box, Stroke stroke) {
  const Span centres = box.columns().ClippedTo({0, LengthAlong(image, axis)});
  if (centres.empty()) return;
  // Lengthened by the half width at both ends, so that the corners, where two sides meet, are
  // filled squarely.
  const Span along{SpanAround(centres.first, stroke.half_width).first,
                   SpanAround(centres.last, stroke.half_width).last};
  const int breadth = axis == Axis::kHorizontal ? image.height() : image.width();
  for (const int side : {box.top, box.bottom}) {
    // A side is judged by its centre line: if that lies outside the image, the whole side is left
    // out, even where its thickness would reach in.
    if (side >= 0 && side < breadth) PaintAlong(image, axis, along, SpanAround(side, stroke.half_width), InkOf(stroke));
  }
}

}  // namespace

void DrawParabolaAlongX(MutableImageView image, const SideEquation& curve, CurveRange range, Stroke stroke) {
  DrawCurve(image, Axis::kHorizontal, curve, range, stroke);
}

void DrawParabolaAlongY(MutableImageView image, const SideEquation& curve, CurveRange range, Stroke stroke) {
  DrawCurve(image, Axis::kVertical, curve, range, stroke);
}

void DrawLineAlongX(MutableImageView image, double slope, double intercept, CurveRange range, Stroke stroke) {
  DrawParabolaAlongX(image, {0, slope, intercept}, range, stroke);
}

void DrawLineAlongY(MutableImageView image, double slope, double intercept, CurveRange range, Stroke stroke) {
  DrawParabolaAlongY(image, {0, slope, intercept}, range, stroke);
}

void DrawSegment(MutableImageView image, Point from, Point to, Stroke stroke, bool dotted_beyond) {
  const double dx = std::abs(to.x - from.x);
  const double dy = std::abs(to.y - from.y);
  // Stepping along the longer extent keeps the slope within 1 either way, so successive bars
  // touch. If both extents are within the half width, neither branch applies and a single dot
  // stands for the segment.
  if (dx > stroke.half_width && dx >= dy) {
    DrawLineThrough(image, Axis::kHorizontal, from, to, stroke, false);
  } else if (dy > stroke.half_width) {
    DrawLineThrough(image, Axis::kVertical, Transposed(from), Transposed(to), stroke, dotted_beyond);
  } else {
    const Point middle = Midpoint(from, to);
    DrawSquareDot(image, {TruncToInt(middle.x), TruncToInt(middle.y)}, stroke);
  }
}

void DrawSquareDot(MutableImageView image, PixelPoint centre, Stroke stroke) {
  PaintBox(image, BoxOf(SpanAround(centre.x, stroke.half_width), SpanAround(centre.y, stroke.half_width)),
           InkOf(stroke));
}

void DrawRectOutline(MutableImageView image, const Rect& box, Stroke stroke) {
  DrawOppositeSides(image, Axis::kHorizontal, box, stroke);
  DrawOppositeSides(image, Axis::kVertical, box.Transposed(), stroke);
}

void DrawCircle(MutableImageView image, PixelPoint centre, int diameter, Bgr color, bool cross_hair) {
  const Ink ink = Ink::ByRed(color, 1);
  const auto paint_mirrored = [&](int dx, int dy) {
    const Span columns = SpanAround(centre.x, dx);
    const Span rows = SpanAround(centre.y, dy);
    for (const int y : {rows.first, rows.last}) {
      for (const int x : {columns.first, columns.last}) PaintBox(image, {x, y, x, y}, ink);
    }
  };
  // An odd diameter loses a pixel, and one below 2 gives no outline at all. With diameter 10 the
  // radius is 5; near = 3 gives far = 4, which paints (±3, ±4) and (±4, ±3) around the centre.
  // Painting both orders closes the gaps that one alone would leave where the arc is steep.
  const int radius = diameter / 2;
  for (int near = 0; near < radius; ++near) {
    const int far = RoundToInt(std::sqrt(Square<double>(radius) - Square<double>(near)));
    paint_mirrored(near, far);
    paint_mirrored(far, near);
  }
  if (!cross_hair) return;
  // Yellow in colour and white in grey, but in a bitonal image the hair takes the same shade as
  // the circle.
  const Ink hair{kCrossHairYellow, kWhite, ink.white};
  PaintBox(image, BoxOf(SpanAround(centre.x, kCrossHairReach), {centre.y, centre.y}), hair);
  PaintBox(image, BoxOf({centre.x, centre.x}, SpanAround(centre.y, kCrossHairReach)), hair);
}

}  // namespace yelm
