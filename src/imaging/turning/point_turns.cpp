#include "imaging/turning/point_turns.h"

#include <cmath>

#include "core/arithmetic.h"

namespace yelm {
namespace {

template <typename Map>
Tetragon MapCorners(Tetragon outline, Map map) {
  for (const Corner corner : kCorners) outline.*corner = map(outline.*corner);
  return outline;
}

// The renaming that makes the flatter of the two sides at the highest corner the top side.
Turn TurnThatRenames(const Tetragon& outline) {
  const auto& [top_left, top_right, bottom_left, bottom_right] = outline;
  const double highest = std::min({top_left.y, top_right.y, bottom_left.y, bottom_right.y});
  const auto steep = [](Point from, Point to) { return to.x - from.x < to.y - from.y; };
  if (top_left.y == highest) {
    if (top_right.y == highest) return Turn::kNone;
    return bottom_left.y == highest || steep(top_left, top_right) ? Turn::kThreeQuarters : Turn::kNone;
  }
  if (top_right.y == highest) {
    return bottom_right.y == highest || !steep(top_right, bottom_right) ? Turn::kQuarter : Turn::kNone;
  }
  if (bottom_left.y == highest) {
    return bottom_right.y == highest || steep(bottom_left, top_left) ? Turn::kHalf : Turn::kThreeQuarters;
  }
  return steep(bottom_right, bottom_left) ? Turn::kQuarter : Turn::kHalf;
}

Tetragon Renamed(const Tetragon& outline) { return ReorderTetragonCorners(outline, TurnThatRenames(outline)); }

}  // namespace

Point MapPointQuarterTurn(Point point, Turn turn, Size image) {
  const Point mirrored{image.width - 1.0 - point.x, image.height - 1.0 - point.y};
  if (turn == Turn::kQuarter) return {point.y, mirrored.x};
  if (turn == Turn::kThreeQuarters) return {mirrored.y, point.x};
  return turn == Turn::kHalf ? mirrored : point;
}

PixelPoint MapIntPointQuarterTurn(PixelPoint pixel, Turn turn, Size image) {
  const Point turned = MapPointQuarterTurn(ToPoint(pixel), turn, image);
  return {TruncToInt(turned.x), TruncToInt(turned.y)};
}

Tetragon MapTetragonQuarterTurn(const Tetragon& outline, Turn turn, Size image) {
  return MapCorners(ReorderTetragonCorners(outline, turn),
                    [&](Point corner) { return MapPointQuarterTurn(corner, turn, image); });
}

Tetragon ReorderTetragonCorners(const Tetragon& outline, Turn turn) {
  Tetragon renamed = outline;
  for (int quarter = 0; quarter < static_cast<int>(turn); ++quarter) {
    renamed = Tetragon{renamed.top_right, renamed.bottom_right, renamed.top_left, renamed.bottom_left};
  }
  return renamed;
}

Rotation Rotation::ByDegrees(double degrees, Point shift) {
  const double radians = degrees * kPi / 180;
  return {std::cos(radians), std::sin(radians), shift};
}

PixelPoint RotatePointRounded(const Rotation& rotation, PixelPoint pixel) {
  const Point rotated = RotatePoint(rotation, ToPoint(pixel));
  return {RoundToInt(rotated.x), RoundToInt(rotated.y)};
}

Point ShearMapPoint(ShearPair shears, Point top_right, Point point) {
  const double x = (point.y - top_right.y) * shears.tangent + (point.x - top_right.x) + shears.width;
  return {x, (shears.width - x) * shears.tangent + point.y - top_right.y};
}

Point ShearMapPointReverse(ShearPair shears, double top, Point bottom_right, Point point) {
  const double x = point.x - bottom_right.x + shears.width - (bottom_right.y - point.y) * shears.tangent;
  return {x, point.y - x * shears.tangent - top};
}

Tetragon TransformTetragonCorners(const DeskewTransform& transform, const Tetragon& page) {
  if (!transform.by_shears) return RotateTetragonCorners(transform, page);
  const Rotation rotation = Rotation::ByDegrees(transform.degrees);
  const ShearPair shears{rotation.sin / rotation.cos, static_cast<double>(transform.shear_width)};
  return Renamed(MapCorners(page, [&](Point corner) {
    return transform.degrees > 0 ? ShearMapPointReverse(shears, page.top_left.y, page.bottom_right, corner)
                                 : ShearMapPoint(shears, page.top_right, corner);
  }));
}

Tetragon RotateTetragonCorners(const DeskewTransform& transform, const Tetragon& page) {
  if (transform.by_shears) return page;
  const Rotation rotation = Rotation::ByDegrees(transform.degrees, transform.shift);
  return Renamed(MapCorners(page, [&](Point corner) { return RotatePoint(rotation, corner); }));
}

}  // namespace yelm
