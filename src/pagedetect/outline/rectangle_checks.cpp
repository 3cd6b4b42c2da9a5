/*
 * Judges rectangles fitted to edge points and turns an accepted one into outline vertices. One
 * check looks at the fit's lines and slope, and another samples pixels inside the rectangle and
 * compares them with the backing's levels. The remaining functions move the sides inwards and clip
 * the corners to the image. The geometry is written once in terms of along and across a side, so
 * that vertical and horizontal sides share the code.
 */
#include "pagedetect/outline/rectangle_checks.h"

#include <cmath>

#include "imaging/geometry/measures.h"
#include "pagedetect/side_frame.h"
#include "pagegeom/outline/rotated_rect.h"

namespace yelm {
namespace {

constexpr int kGridIntervals = 20;
constexpr int kBackingTolerance = 8;  // levels
constexpr int kLeastPagePercent = 55;

// How far a line's offset must change to move the line by one pixel at right angles to itself. It
// is 1 for an upright rectangle and 1.25 at a slope of 0.75.
double OffsetPerPixel(const SlopedRectangleFit& fit) { return std::sqrt(fit.slope * fit.slope + 1); }

// One channel outside its range is enough. With a lowest level of 200 and a highest of 220, a
// pixel at 180 or 240 is off the backing.
bool IsOffBacking(ImageView image, PixelPoint at, const BackgroundColourStats& backing) {
  for (int channel = 0; channel < LevelChannels(image); ++channel) {
    const BackgroundChannelStats& stats = backing.channels[channel];
    const Span levels{stats.low.min - kBackingTolerance, stats.high.max + kBackingTolerance};
    if (!levels.Contains(image.pixel(at.x, at.y)[channel])) return true;
  }
  return false;
}

// The near borders lie at 0 and the far ones at the image's length, which is itself outside: in a
// width of 100, 99 is inside and 100 is beyond.
bool IsBeyond(Side border, Point point, Size image) {
  return IsNearSide(border) ? Across(border, point) < 0 : Across(border, point) >= LengthAcross(border, image);
}

void AddBorderCrossing(Side border, Point from, Point to, Size image, PageBoundary& boundary) {
  const double line = EndAt(border, SpanAcross(border, BoundsOf(image)));
  // The helper gives x for a known y. For a vertical border x is known and y is wanted, so the
  // points are transposed. A crossing past the border's ends is dropped, as it lies outside the
  // image.
  const double along =
      IsVertical(border) ? GetLineXAtY(Transposed(from), Transposed(to), line) : GetLineXAtY(from, to, line);
  if (along >= 0 && along < LengthAlong(border, image)) {
    AddOutlineVertex(boundary, IsVertical(border) ? Point{line, along} : Point{along, line});
  }
}

}  // namespace

bool HasPageShape(const SlopedRectangleFit& fit) {
  const auto is_wide_enough = [&](Side near) {
    const double gap = fit.sides[Opposite(near)].offset - fit.sides[near].offset;
    return fit.HasLine(near) && fit.HasLine(Opposite(near)) && gap * OffsetPerPixel(fit) >= kMinPageExtent;
  };
  return std::abs(fit.slope) <= 1 && is_wide_enough(Side::kLeft) && is_wide_enough(Side::kTop);
}

bool DiffersFromBacking(ImageView image, const Tetragon& rectangle, const BackgroundColourStats& backing) {
  const auto between = [](Point a, Point b, int share) {
    return (a * share + b * (kGridIntervals - share)) / kGridIntervals;
  };
  const Rect inside = image.bounds().Grown(-1, -1);
  int counted = 0;
  int different = 0;
  for (int column = 1; column < kGridIntervals; ++column) {
    const Point top = between(rectangle.top_left, rectangle.top_right, column);
    const Point bottom = between(rectangle.bottom_left, rectangle.bottom_right, column);
    for (int row = 1; row < kGridIntervals; ++row) {
      const Point point = between(top, bottom, row);
      const PixelPoint pixel{TruncToInt(point.x), TruncToInt(point.y)};
      // Points outside the image or on its outermost pixels are neither counted nor compared.
      if (!inside.Contains(pixel.x, pixel.y)) continue;
      ++counted;
      different += IsOffBacking(image, pixel, backing) ? 1 : 0;
    }
  }
  // A rectangle wholly inside gives 19 by 19 = 361 points. The integer division makes the limit
  // 198, so 199 must differ. With no points counted the answer is false.
  return different > counted * kLeastPagePercent / 100;
}

Tetragon ShrunkRectangle(SlopedRectangleFit fit, double distance) {
  // At a slope of 0.75, a distance of 10 moves each offset by 12.5 towards the middle. The fit is
  // taken by value, so the caller's stays unchanged.
  for (const Side side : kSides) fit.sides[side].offset += InwardSign(side) * distance * OffsetPerPixel(fit);
  return ComputeRectangleCornersFromExtents(fit);
}

void AddCornersInsideImage(const Tetragon& rectangle, Size image, PageBoundary& boundary) {
  for (int i = 0; i < Count(kCorners); ++i) {
    const Point corner = rectangle.*kCorners[i];
    // This relies on `kCorners` running top left, top right, bottom left, bottom right.
    const Side upright = i % 2 == 0 ? Side::kLeft : Side::kRight;
    const Side level = i < 2 ? Side::kTop : Side::kBottom;
    // The upright border is tried first, and the level one is considered when the corner is not
    // beyond that.
    const Side border = IsBeyond(upright, corner, image) ? upright : level;
    if (!IsBeyond(border, corner, image)) {
      AddOutlineVertex(boundary, corner);
      continue;
    }
    for (const Side side : {level, upright}) {
      // Whichever end of the side is not this corner gives the line's other point. The exact
      // comparison works because `SideOf` takes its ends from the same rectangle.
      const auto [from, to] = SideOf(rectangle, side);
      AddBorderCrossing(border, corner, from == corner ? to : from, image, boundary);
    }
  }
}

}  // namespace yelm
