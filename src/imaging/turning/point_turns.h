// Where points and outlines go when their image is turned. `image` is always the size before the turn.
#pragma once

#include "core/geometry.h"

namespace yelm {

// 90, 180 or 270; any other angle is no turn.
constexpr Turn TurnOfDegrees(int degrees) {
  return degrees == 90 || degrees == 180 || degrees == 270 ? TurnOf(degrees / 90) : Turn::kNone;
}
constexpr int DegreesOf(Turn turn) { return 90 * static_cast<int>(turn); }

Point MapPointQuarterTurn(Point point, Turn turn, Size image);
PixelPoint MapIntPointQuarterTurn(PixelPoint pixel, Turn turn, Size image);
// The corners are renamed, so that the top-left one is at the top left again.
Tetragon MapTetragonQuarterTurn(const Tetragon& outline, Turn turn, Size image);
// Only the renaming.
Tetragon ReorderTetragonCorners(const Tetragon& outline, Turn turn);

// Counter-clockwise about the origin, followed by a shift.
struct Rotation {
  double cos = 1;
  double sin = 0;
  Point shift{};

  static Rotation ByDegrees(double degrees, Point shift = {});
};

constexpr Point RotatePoint(const Rotation& rotation, Point point) {
  return {rotation.cos * point.x + rotation.sin * point.y + rotation.shift.x,
          rotation.cos * point.y - rotation.sin * point.x + rotation.shift.y};
}
PixelPoint RotatePointRounded(const Rotation& rotation, PixelPoint pixel);
// Clockwise; the result stays relative to the centre.
constexpr Point RotatePointAboutCentre(double cos, double sin, Point centre, Point point) {
  return RotatePoint({cos, -sin}, point - centre);
}

// A rotation approximated by a shear along the rows and one along the columns.
struct ShearPair {
  double tangent = 0;
  double width = 0;  // of the straightened page
};
// For an angle of 0 or below, about the page's top-right corner.
Point ShearMapPoint(ShearPair shears, Point top_right, Point point);
// For an angle above 0; `top` is the y of the page's top-left corner.
Point ShearMapPointReverse(ShearPair shears, double top, Point bottom_right, Point point);

// How deskewing moves a page.
struct DeskewTransform {
  double degrees = 0;
  Point shift{};
  int shear_width = 0;
  bool by_shears = false;
};

// Both name the corners after where they come to lie. The second leaves a page that is deskewed by shears in place.
Tetragon TransformTetragonCorners(const DeskewTransform& transform, const Tetragon& page);
Tetragon RotateTetragonCorners(const DeskewTransform& transform, const Tetragon& page);

// Keeps a divisor at least 1 away from zero.
constexpr double ClampAwayFromZero(double value) { return value >= 0 ? std::max(value, 1.0) : std::min(value, -1.0); }

}  // namespace yelm
