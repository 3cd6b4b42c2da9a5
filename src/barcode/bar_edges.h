// Tracing the long edges of bars in a bitonal image.
#pragma once

#include "core/containers.h"
#include "core/image.h"

namespace yelm {

// An image as it is when its bars stand upright, and transposed when they lie.
class UprightBars {
 public:
  UprightBars(ImageView bitonal, bool transposed) : image_(bitonal), transposed_(transposed) {}

  bool transposed() const { return transposed_; }
  Rect bounds() const { return transposed_ ? image_.bounds().Transposed() : image_.bounds(); }
  bool Contains(PixelPoint pixel) const { return bounds().Contains(pixel.x, pixel.y); }
  // From the image's coordinates to these, and back.
  PixelPoint Map(PixelPoint pixel) const { return transposed_ ? PixelPoint{pixel.y, pixel.x} : pixel; }
  // Everything outside is white.
  bool IsBlackAt(PixelPoint pixel) const { return Contains(pixel) && IsBlack(image_.row(Map(pixel).y), Map(pixel).x); }

 private:
  ImageView image_;
  bool transposed_;
};

struct BarEdge {
  Vector<PixelPoint> points;  // alternately just inside and just outside the bar
  PixelPoint top;
  PixelPoint bottom;
};

// Both ways from a point on or near the left or right edge of a bar.
BarEdge TraceBarEdge(const UprightBars& bars, PixelPoint start, Side side);

}  // namespace yelm
