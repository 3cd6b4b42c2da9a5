// The rectangle at the page's angle that holds all of its points: what deskewing turns into the new image.
#pragma once

#include "records/page_boundary.h"
#include "records/page_detect_results.h"

namespace yelm {

// Coordinates along the page's own axes.
class PageAxes {
 public:
  explicit PageAxes(double degrees);

  double cosine() const { return cosine_; }
  double sine() const { return sine_; }
  Point FromImage(Point point) const {
    return {cosine_ * point.x + sine_ * point.y, cosine_ * point.y - sine_ * point.x};
  }
  Point ToImage(Point point) const {
    return {point.x * cosine_ - point.y * sine_, point.y * cosine_ + point.x * sine_};
  }

 private:
  double cosine_;
  double sine_;
};

inline constexpr int kAllSidesMask = 15;
// No page is narrower or lower, in pixels.
inline constexpr int kMinPageExtent = 24;
// Coordinates must stay within this distance of the origin.
inline constexpr double kFarthestCoordinate = 100000;

// Along the page's axes.
using RotatedExtents = PerSide<double>;
inline constexpr RotatedExtents kNoExtents{kFarthestCoordinate, -kFarthestCoordinate, kFarthestCoordinate,
                                           -kFarthestCoordinate};

// Pushes out those extents whose SideBit is in the mask.
void ExtendRotatedBoundingBox(int side_mask, Point point, const PageAxes& axes, RotatedExtents& extents);
// Of the usable points and vertices, and of the other face's points, mirrored, where the boundary asks for them.
RotatedExtents GetRotatedExtentsOfBoundary(const PageBoundary& boundary, const PageBoundary* other_face,
                                           const PageAxes& axes);

// Sets the shift and size of `rect` for its angle, which becomes 0 when it is under `passthrough_degrees`, and returns
// its corners in the image. With too few points the rectangle holds the whole image.
Tetragon FitRotatedRectToSides(double passthrough_degrees, Size image, const PageBoundary& boundary,
                               const PageBoundary* other_face, RotatedRect& rect);
// The same, with the size and shift that a deskew by two shears needs when `rect` asks for one.
Tetragon FitPageRectangle(double passthrough_degrees, Size image, const PageBoundary& boundary,
                          const PageBoundary* other_face, RotatedRect& rect);
void ScaleRotatedRect(double factor, RotatedRect& rect);

struct RotatedBox {
  double width = 0;
  double height = 0;

  double area() const { return width * height; }
};
RotatedBox MeasureRotatedBox(const Tetragon& corners, double degrees, double passthrough_degrees);
// The angle of the smallest such box, searched between the angles of the given slopes.
double FindSmallestBoxAngle(const Tetragon& corners, const PerSide<double>& slopes);

}  // namespace yelm
