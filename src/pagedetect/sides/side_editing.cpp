/*
 * Corrects single sides of a page outline from a traced dark line, given points or a segment, and
 * carries corners through turns and maps. Tracing yields (x, y), which for a top or bottom side is
 * the (along, across) order that the refit takes. The refit changes the side equations only while
 * the corners stay near their places, whereas the functions that take a boundary edit its point
 * lists directly.
 */
#include "pagedetect/sides/side_editing.h"

#include <algorithm>
#include <cstdlib>

#include "imaging/geometry/measures.h"
#include "imaging/turning/point_turns.h"
#include "pagedetect/side_frame.h"
#include "pagegeom/fits/robust_fit.h"
#include "pagegeom/maps/move_points.h"
#include "pagegeom/rectify/corner_angles.h"

namespace yelm {
namespace {

constexpr int kTracePitch = 4;
constexpr int kTraceReach = 6;  // rows from the curve
constexpr int kFewestDarkPixels = 5;
constexpr int kFewestRefitPoints = 5;
constexpr double kSquareEnoughDegrees = 0.25;

// In three rows of the five columns that end at the pixel.
int CountDarkBehind(ImageView image, PixelPoint pixel, int dark_below) {
  const Rect patch = Rect{pixel.x - kTracePitch, pixel.y - 1, pixel.x, pixel.y + 1}.ClippedTo(image.bounds());
  int count = 0;
  for (int y = patch.top; y <= patch.bottom; ++y) {
    for (int x = patch.left; x <= patch.right; ++x) {
      if (image.is_bitonal() ? IsBlack(image.row(y), x) : *image.pixel(x, y) < dark_below) ++count;
    }
  }
  return count;
}

// Points 4 columns apart may differ by up to 3 rows, and points 8 apart by up to 7.
bool IsGentleStep(PixelPoint from, PixelPoint to) { return std::abs(to.y - from.y) < to.x - from.x; }

// Tries the new side on a copy, so `sides` stays as it was if a corner moves too far or either set
// of corners cannot be computed.
void AdoptIfCornersStay(Side side, const SideEquation& equation, const SideRefit& refit, TetragonSides& sides) {
  TetragonSides trial = sides;
  trial[side] = equation;
  const Result<Tetragon> before = ComputeCornersFromSides(sides, refit.image, SideLine::kFitted);
  const Result<Tetragon> after = ComputeCornersFromSides(trial, refit.image, SideLine::kFitted);
  const auto stays = [&](Corner corner) {
    return ComputePointDistance((*before).*corner, (*after).*corner) <= refit.largest_corner_move;
  };
  if (before.ok() && after.ok() && std::ranges::all_of(kCorners, stays)) sides = trial;
}

}  // namespace

Vector<PixelPoint> TraceCurveInImage(ImageView image, const SideEquation& curve, Span columns, int dark_below) {
  columns = columns.ClippedTo(image.bounds().columns());
  Vector<PixelPoint> found;
  for (int x = columns.first; x <= columns.last; x += kTracePitch) {
    const int row = RoundToInt(curve.At(x));
    if (!image.bounds().Contains(x, row)) continue;
    // A row needs at least 5 dark pixels, and a tie keeps the upper row. A level line one pixel
    // thick at row 10 gives 5 at rows 9, 10 and 11, and is recorded at 9.
    int most = kFewestDarkPixels - 1;
    for (int y = row - kTraceReach; y <= row + kTraceReach; ++y) {
      const int count = CountDarkBehind(image, {x, y}, dark_below);
      if (count <= most) continue;
      most = count;
      if (found.empty() || found.back().x != x) found.emplace_back();
      found.back() = {x, y};
    }
  }
  Vector<PixelPoint> smooth;
  // The first and last points lack a neighbour and drop out, so fewer than three finds give an
  // empty result.
  for (int i = 1; i + 1 < Count(found); ++i) {
    if (IsGentleStep(found[i - 1], found[i]) && IsGentleStep(found[i], found[i + 1])) smooth.push_back(found[i]);
  }
  return smooth;
}

Status RefitSideCurvature(Side side, std::span<const PixelPoint> points, const SideRefit& refit, TetragonSides& sides) {
  // An adopted line stays if the parabola then fails its test. The parabola's corner moves are
  // measured from that line, so with a limit of 3 pixels the two steps together can shift a corner
  // by up to 6.
  if (const RobustLine line = FitRobustLine(points, kFewestRefitPoints, refit.tolerance); line.found) {
    AdoptIfCornersStay(side, {0, line.slope, line.intercept, line.intercept}, refit, sides);
  }
  YELM_ASSIGN(const RobustParabola curve, FitRobustParabola(points, kFewestRefitPoints, refit.tolerance));
  if (curve.found) AdoptIfCornersStay(side, {curve.a, curve.b, curve.c, curve.c}, refit, sides);
  return kOk;
}

void RejectPointsBeyondLine(Side side, const Segment& line, Point inside, PageBoundary& boundary) {
  const auto distance = [&](Point point) { return ComputeSignedPointLineDistance(line.from, line.to, point); };
  // Distances of opposite sign have a negative product. A point on the line gives zero and stays,
  // and if `inside` lies on the line nothing is rejected.
  const auto is_beyond = [&](Point point) { return distance(point) * distance(inside) < 0; };
  for (const Side list : {side, Opposite(side)}) {
    for (EdgePoint& point : boundary.sides[list]) {
      if (is_beyond(PositionOf(point))) point.label = kEdgeRejected;
    }
  }
  std::erase_if(boundary.vertices, is_beyond);
}

void LaySideAlongSegment(Side side, const Segment& segment, PageBoundary& boundary) {
  // At least two points keep the divisor below above zero. Five points lie at 0, 1/4, 1/2, 3/4 and
  // 1 of the segment.
  const int count = std::max(Count(boundary.sides[Opposite(side)]), 2);
  boundary.sides[side].clear();
  for (int i = 0; i < count; ++i) {
    const Point point = segment.from + (segment.to - segment.from) * i / (count - 1);
    boundary.sides[side].push_back({point.x, point.y, kEdgeRegular});
  }
}

Result<Tetragon> ComputeUprightCorners(const TetragonSides& sides, Size image, const PhotoToUprightMap& map) {
  YELM_ASSIGN(Tetragon corners, ComputeCornersFromSides(sides, image, SideLine::kFitted));
  if (GetMaxCornerAngleDeviation(corners) > kSquareEnoughDegrees) {
    YELM_TRY(TryMovePoints(corners, [&](Point point) { return MapPointThroughSides(map, point); }));
  }
  return corners;
}

Result<TetragonSides> MapCornersToSides(const Tetragon& corners, Turn turn, Size image, const Homography& map) {
  Tetragon turned = MapTetragonQuarterTurn(corners, turn, image);
  YELM_TRY(TryMovePoints(turned, [&](Point point) { return MapPointByHomography(map, point); }));
  return ComputeSidesFromCorners(turned);
}

Point InterpolateBetweenCorners(const Tetragon& corners, SideFractions fractions) {
  // The share belongs to the first point: a leftness of 0.25 between x = 0 and x = 100 gives 75.
  const auto blend = [](Point first, Point second, double share) { return first * share + second * (1 - share); };
  return blend(blend(corners.top_left, corners.top_right, fractions.leftness),
               blend(corners.bottom_left, corners.bottom_right, fractions.leftness), fractions.topness);
}

}  // namespace yelm
