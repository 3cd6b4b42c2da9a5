// Lines, curves and dots in images of any format, clipped to the image. A grey image takes the colour's red value, and
// a bitonal one turns white when that is 128 or more.
#pragma once

#include "core/image.h"
#include "imaging/geometry/tetragon_sides.h"

namespace yelm {

// Covers 2 x half_width + 1 pixels across.
struct Stroke {
  int half_width = 0;
  Bgr color{};
};

// The part of a curve's argument that is drawn solid: from `from` up to, but without, `to`.
struct CurveRange {
  double from = 0;
  double to = 0;
  bool dotted_beyond = false;  // continues to the borders of the image
};

// y as a function of x, and x as a function of y.
void DrawParabolaAlongX(MutableImageView image, const SideEquation& curve, CurveRange range, Stroke stroke);
void DrawParabolaAlongY(MutableImageView image, const SideEquation& curve, CurveRange range, Stroke stroke);
void DrawLineAlongX(MutableImageView image, double slope, double intercept, CurveRange range, Stroke stroke);
void DrawLineAlongY(MutableImageView image, double slope, double intercept, CurveRange range, Stroke stroke);

// Only a steep segment can be continued with dots.
void DrawSegment(MutableImageView image, Point from, Point to, Stroke stroke, bool dotted_beyond = false);
void DrawSquareDot(MutableImageView image, PixelPoint centre, Stroke stroke);
void DrawRectOutline(MutableImageView image, const Rect& box, Stroke stroke);
// A bitonal image turns white for any red value but 0.
void DrawCircle(MutableImageView image, PixelPoint centre, int diameter, Bgr color, bool cross_hair = false);

}  // namespace yelm
