/*
 * Finds the rectangle at a given angle that encloses a page, and the size and shift a deskew needs
 * to cut it out. Points are turned onto the page's axes, where the rectangle is just a least and
 * greatest value per side, and its corners are turned back into the image. FitRotatedRectToSides
 * may set the angle to 0, so whatever depends on the angle has to be computed after it. The box
 * functions measure bare corners, without margins or a minimum size.
 */
#include "pagegeom/outline/rotated_rect.h"

#include <cmath>

#include "core/arithmetic.h"
#include "imaging/geometry/tetragon.h"

namespace yelm {
namespace {

constexpr Point kMargin{0.5, 0.5};  // pixels
// A page whose small skew is left uncorrected needs more room.
constexpr Point kPassthroughMargin{3, 1};
constexpr double kAngleSearchStep = 0.001;  // degrees

// Falls just short of adding 1 so that whole lengths stay: 10 gives 10, 10.2 gives 11, and an
// excess under 0.00001 is dropped as noise.
int RoundUp(double length) { return TruncToInt(length + 0.99999); }

RotatedExtents ExtentsOf(const Tetragon& corners, const PageAxes& axes) {
  RotatedExtents extents = kNoExtents;
  for (const Corner corner : kCorners) ExtendRotatedBoundingBox(kAllSidesMask, corners.*corner, axes, extents);
  return extents;
}

void ForEachUsablePoint(const PageBoundary& boundary, auto visit) {
  for (const Side side : kSides) {
    for (const EdgePoint& point : boundary.sides[side]) {
      // Points with a negative label do not count towards the rectangle.
      if (point.label >= 0) visit(Point{point.x, point.y});
    }
  }
}

}  // namespace

PageAxes::PageAxes(double degrees) : cosine_(std::cos(degrees * kPi / 180)), sine_(std::sin(degrees * kPi / 180)) {}

void ExtendRotatedBoundingBox(int side_mask, Point point, const PageAxes& axes, RotatedExtents& extents) {
  const Point turned = axes.FromImage(point);
  for (const Side side : kSides) {
    if ((side_mask & SideBit(side)) == 0) continue;
    const double position = IsVertical(side) ? turned.x : turned.y;
    // Near sides take the least position and far sides the greatest. Starting from kNoExtents, the
    // first point within range therefore sets both.
    extents[side] = IsNearSide(side) ? std::min(extents[side], position) : std::max(extents[side], position);
  }
}

RotatedExtents GetRotatedExtentsOfBoundary(const PageBoundary& boundary, const PageBoundary* other_face,
                                           const PageAxes& axes) {
  RotatedExtents extents = kNoExtents;
  for (const Point vertex : boundary.vertices) {
    // A vertex with a negative x is left out, whatever its y.
    if (vertex.x >= 0) ExtendRotatedBoundingBox(kAllSidesMask, vertex, axes, extents);
  }
  ForEachUsablePoint(boundary, [&](Point point) { ExtendRotatedBoundingBox(kAllSidesMask, point, axes, extents); });
  if (other_face == nullptr) return extents;
  ForEachUsablePoint(*other_face, [&](Point point) {
    // Left and right change places: with a mirror width of 1000 and a dx of 10, x = 200 lands at
    // 790. The offsets belong to the other face, while the mask of sides it may push out belongs
    // to this one.
    const Point mirrored{other_face->mirror_width - (other_face->mirror_dx + point.x), other_face->mirror_dy + point.y};
    ExtendRotatedBoundingBox(boundary.mirror_side_mask, mirrored, axes, extents);
  });
  return extents;
}

Tetragon FitRotatedRectToSides(double passthrough_degrees, Size image, const PageBoundary& boundary,
                               const PageBoundary* other_face, RotatedRect& rect) {
  Point margin = kMargin;
  // An angle of exactly 0 keeps the small margin, because no skew is being ignored then.
  if (rect.Angle != 0 && std::abs(rect.Angle) < passthrough_degrees) {
    rect.Angle = 0;
    margin = kPassthroughMargin;
  }
  const PageAxes axes(rect.Angle);
  RotatedExtents extents = GetRotatedExtentsOfBoundary(boundary, other_face, axes);
  // Also true when no point was usable, since kNoExtents has left far beyond right.
  if (extents.left > extents.right - kMinPageExtent || extents.top > extents.bottom - kMinPageExtent) {
    extents = ExtentsOf(ToTetragon({0, 0, image.width, image.height}), axes);
    margin = {};
  }
  // Adding the shift to a position on the page's axes gives its place in the new image. With left
  // at 40 and right at 140, the shift is -39.5 and the width 100 + 2 * 0.5 = 101.
  rect.ShiftX = margin.x - extents.left;
  rect.ShiftY = margin.y - extents.top;
  // A point thrown far out by a warp must not make a size that overflows.
  const auto length = [](double extent) { return RoundUp(std::min(extent, 2 * kFarthestCoordinate)); };
  rect.RotWidth = length(extents.right - extents.left + 2 * margin.x);
  rect.RotHeight = length(extents.bottom - extents.top + 2 * margin.y);

  Tetragon corners = ImageCorners({rect.RotWidth, rect.RotHeight});
  // Undoes the shift first and the turn second, the reverse of the way into the new image.
  for (const Corner corner : kCorners)
    corners.*corner = axes.ToImage(corners.*corner - Point{rect.ShiftX, rect.ShiftY});
  return corners;
}

Tetragon FitPageRectangle(double passthrough_degrees, Size image, const PageBoundary& boundary,
                          const PageBoundary* other_face, RotatedRect& rect) {
  const Tetragon corners = FitRotatedRectToSides(passthrough_degrees, image, boundary, other_face, rect);
  if (rect.DeskewType != kDeskewByShears) return corners;
  const double cosine = PageAxes(rect.Angle).cosine();
  // The top side spans width * cosine in x, so dividing twice leaves width / cosine, while the
  // height below becomes height * cosine. Shears keep the area: at a cosine of 0.8, 1000 by 500
  // becomes 1250 by 400.
  rect.RotWidth = RoundUp((corners.top_right.x - corners.top_left.x) / cosine / cosine);
  rect.RotHeight = RoundUp(corners.bottom_left.y - corners.top_left.y);
  // Here the shift is a position in the image, the leftmost and topmost coordinate of the
  // rectangle. Which corner supplies it depends on the direction of the turn.
  rect.ShiftX = rect.Angle >= 0 ? corners.bottom_left.x : corners.top_left.x;
  rect.ShiftY = rect.Angle >= 0 ? corners.top_left.y : corners.top_right.y;
  return corners;
}

void ScaleRotatedRect(double factor, RotatedRect& rect) {
  rect.ShiftX *= factor;
  rect.ShiftY *= factor;
  // The angle needs no change, as scaling both axes alike preserves it.
  rect.RotWidth = RoundToInt(rect.RotWidth * factor);
  rect.RotHeight = RoundToInt(rect.RotHeight * factor);
}

RotatedBox MeasureRotatedBox(const Tetragon& corners, double degrees, double passthrough_degrees) {
  const RotatedExtents extents = ExtentsOf(corners, PageAxes(std::abs(degrees) < passthrough_degrees ? 0 : degrees));
  return {extents.right - extents.left, extents.bottom - extents.top};
}

double FindSmallestBoxAngle(const Tetragon& corners, const PerSide<double>& slopes) {
  const auto [least, greatest] = std::minmax({slopes.left, slopes.right, slopes.top, slopes.bottom});
  // A limit of 0 keeps small angles from being measured as 0.
  const auto area_at = [&](double degrees) { return MeasureRotatedBox(corners, degrees, 0).area(); };
  double best = std::atan(least) * kDegreesPerRadian;
  // Tries every step instead of descending, so a local minimum cannot trap it. Slopes from 0 to
  // 0.01 span about 0.573 degrees, or some 573 steps; on equal areas the smallest angle wins.
  for (double degrees = best; degrees <= std::atan(greatest) * kDegreesPerRadian; degrees += kAngleSearchStep) {
    if (area_at(degrees) < area_at(best)) best = degrees;
  }
  return best;
}

}  // namespace yelm
