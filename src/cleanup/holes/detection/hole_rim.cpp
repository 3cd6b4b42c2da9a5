/*
 * Casts 64 evenly spaced rays from the centre of a dark patch and notes where each passes from
 * black to white. Points come in ray order, but a ray that finds no such change adds none, so the
 * result may be short or empty and callers must check its size.
 */
#include "cleanup/holes/detection/hole_rim.h"

#include "imaging/geometry/measures.h"

namespace yelm {
namespace {

constexpr int kStepsFromBorder = 3;

std::optional<PixelPoint> CastRay(ImageView mask, Point centre, Point step, int start, int reach,
                                  const ExcludedColumns& excluded) {
  // Stopping short of the border keeps the next step inside the image. The reach is measured along
  // each axis, so a diagonal ray may go further than a level one.
  const auto may_go_on = [&](double position, double middle, double stride, int length) {
    const double border = kStepsFromBorder * std::abs(stride);
    return position >= border && position < length - 1 - border && std::abs(position - middle) < reach;
  };
  Point at = centre + step * start;
  PixelPoint previous{TruncToInt(at.x), TruncToInt(at.y)};
  while (may_go_on(at.x, centre.x, step.x, mask.width()) && may_go_on(at.y, centre.y, step.y, mask.height())) {
    at = at + step;
    const PixelPoint pixel{RoundToInt(at.x), RoundToInt(at.y)};
    // A ray that starts on white goes on until it has entered black and left it again.
    if (IsBlack(mask.row(previous.y), previous.x) && !IsBlack(mask.row(pixel.y), pixel.x) &&
        !excluded.Contains(pixel.x)) {
      return previous;
    }
    previous = pixel;
  }
  return std::nullopt;
}

}  // namespace

Point HalfStepOf(int ray) {
  const double radians = 2 * kPi * ray / kRayCount;
  return {0.5 * std::cos(radians), 0.5 * std::sin(radians)};
}

Vector<PixelPoint> CollectHoleEdgePoints(ImageView mask, const HoleEntry& hole, int start,
                                         const ExcludedColumns& excluded) {
  // A diameter of 40 lets the rays go 50 pixels.
  const int reach = MulDiv(hole.diameter, 5, 4);
  Vector<PixelPoint> points;
  for (int ray = 0; ray < kRayCount; ++ray) {
    const auto point = CastRay(mask, ToPoint(hole.center), HalfStepOf(ray), start, reach, excluded);
    if (point) points.push_back(*point);
  }
  return points;
}

Rect BoxAround(std::span<const PixelPoint> points) {
  PointBox bounds;
  for (const PixelPoint point : points) AddPointToBox(bounds, point.x, point.y);
  return bounds.box;
}

}  // namespace yelm
