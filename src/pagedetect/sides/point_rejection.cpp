/*
 * Sorts out edge points that do not belong to the page outline, by changing their labels and never
 * removing them, so indices into the lists stay valid. One group of passes measures against a
 * fitted sloped rectangle: it marks points past the corners, then rejects isolated points and
 * points on streaks. The other passes compare points with the opposite side, or keep points
 * outside a rectangle only where they form a long enough run, as a bulging page edge does. The
 * neighbour and run searches walk the lists outwards from a point and rely on their order along
 * the side.
 */
#include "pagedetect/sides/point_rejection.h"

#include <algorithm>
#include <cmath>

#include "imaging/geometry/measures.h"
#include "imaging/geometry/tetragon.h"
#include "pagedetect/background/level_statistics.h"
#include "pagedetect/side_frame.h"

namespace yelm {
namespace {

// The deepest bulge of a page is this fraction of its shortest side.
constexpr double kBulgeDivisor = 11;
// Up to this many tolerances outside, a point needs no neighbours to be kept.
constexpr double kTolerancesToBulge = 3;

// The point itself counts as one. Distance along the side ends the walk, while a point too far
// across is merely passed over. Labels are ignored, so rejected points still count and the order
// of rejection does not matter.
int CountNeighbours(Side side, const Vector<EdgePoint>& points, int index, double reach) {
  int count = 1;
  for (const int direction : {1, -1}) {
    for (int other = index + direction; other >= 0 && other < Count(points); other += direction) {
      const Point offset = PositionOf(points[other]) - PositionOf(points[index]);
      if (std::abs(Along(side, offset)) >= reach) break;
      if (std::abs(Across(side, offset)) < reach) ++count;
    }
  }
  return count;
}

// Beside a skewed page, a column shows backing at only one end of the image: the end whose streak flags apply.
bool IsStreakBeyond(Side side, double slope, int column, const StreakColumns& streaks) {
  if (!IsVertical(side)) return (side == Side::kTop ? streaks.top : streaks.bottom)[column] != 0;
  if (slope == 0) return false;
  // With a slope of 0.1, an upright side lies 100 pixels further right at the top than 1000 rows
  // below. Columns just outside the left side thus show backing at the top, and those outside the
  // right side at the bottom.
  return ((slope > 0) == (side == Side::kLeft) ? streaks.top : streaks.bottom)[column] != 0;
}

struct OutsidePoint {
  int index = 0;
  double distance = 0;
  double position = 0;  // along the side
};

// How far the points at about the same distance as this one stretch along the side.
double LengthOfRun(const Vector<OutsidePoint>& points, int start, double tolerance, double longest_gap) {
  double length = 0;
  for (const int direction : {-1, 1}) {
    double end = points[start].position;
    for (int other = start + direction; other >= 0 && other < Count(points); other += direction) {
      if (std::abs(points[other].distance - points[start].distance) <= tolerance) {
        end = points[other].position;
      } else if (direction * (points[other].position - end) >= longest_gap) {
        break;
      }
    }
    length += direction * end;
  }
  return length;
}

Vector<int> IncoherentPoints(const Vector<OutsidePoint>& points, double tolerance, double least_length) {
  Vector<int> incoherent;
  for (int i = 0; i < Count(points); ++i) {
    if (LengthOfRun(points, i, tolerance, least_length) < least_length) incoherent.push_back(points[i].index);
  }
  // A single survivor has no coherent partner left, so it is rejected with the rest.
  if (Count(points) - Count(incoherent) == 1) {
    incoherent.clear();
    for (const OutsidePoint& point : points) incoherent.push_back(point.index);
  }
  return incoherent;
}

// The sign is taken from the rectangle's centre, so inside is positive whichever way the corners
// run.
double DistanceInside(const Tetragon& rectangle, Side side, Point point) {
  const auto [from, to] = SideOf(rectangle, side);
  const double sign = ComputeSignedPointLineDistance(from, to, CentreOf(rectangle)) > 0 ? 1 : -1;
  return sign * ComputeSignedPointLineDistance(from, to, point);
}

double ShortestSide(const Tetragon& rectangle) {
  double shortest = HUGE_VAL;
  for (const Side side : kSides) {
    const auto [from, to] = SideOf(rectangle, side);
    shortest = std::min(shortest, ComputePointDistance(from, to));
  }
  return shortest;
}

}  // namespace

// The sign makes a positive result mean beyond the side, for near and far sides alike.
double DistanceOutside(const SlopedRectangleFit& fit, Side side, const EdgePoint& point) {
  return -InwardSign(side) * fit.ResidualOf(side, point);
}

void RejectPointsBeyondOppositeSides(const TetragonSides& sides, PageBoundary& boundary) {
  for (const Side side : kSides) {
    for (EdgePoint& point : boundary.sides[side]) {
      // A left point at x = 910 where the right side runs at 900 gives 10 and is rejected; a point
      // exactly on the line stays.
      const double beyond = InwardSign(side) * (Across(side, point) - sides[Opposite(side)].At(Along(side, point)));
      if (point.label >= 0 && beyond > 0) point.label = kEdgeRejected;
    }
  }
}

// Touches only points that carry the fit label and does nothing when there is no fit. These points
// get a label of their own, as they lie on the side's line but past one of its corners.
void MarkPointsOutsideSideSpan(PageBoundary& boundary, const SlopedRectangleFit& fit) {
  if (boundary.fit_label <= 0) return;
  for (const Side side : kSides) {
    for (EdgePoint& point : boundary.sides[side]) {
      if (point.label != boundary.fit_label) continue;
      if (DistanceOutside(fit, FirstNeighbour(side), point) > 0 ||
          DistanceOutside(fit, LastNeighbour(side), point) > 0) {
        point.label = kEdgeBeyondCorner;
      }
    }
  }
}

void RejectIsolatedSidePoints(int least_neighbours, Size image, PageBoundary& boundary) {
  const Rect searchable = BoundsOf(image).Grown(-kWindowReachX, -kWindowReachY);
  // The reach grows with the number of neighbours asked for: 3 neighbours give 3 scan lines, so 12
  // pixels at a step of 4.
  const int reach_in_lines = least_neighbours / 2 + 2;
  for (const Side side : kSides) {
    const double reach = static_cast<double>(reach_in_lines) * ScanStepAlong(side, boundary);
    const int border = EndAt(side, SpanAcross(side, searchable));
    Vector<EdgePoint>& points = boundary.sides[side];
    for (int i = 0; i < Count(points); ++i) {
      // Points of the fit are exempt, and so are points on or outside the border of the searchable
      // area.
      if (boundary.IsInFit(points[i]) || InwardSign(side) * (Across(side, points[i]) - border) <= 0) continue;
      if (CountNeighbours(side, points, i, reach) < least_neighbours) points[i].label = kEdgeRejected;
    }
  }
}

void RejectStreakPointsOutsideRectangle(PageBoundary& boundary, const SlopedRectangleFit& fit, double margin) {
  const StreakColumns& streaks = boundary.streak_columns;
  for (const Side list : kSides) {
    for (EdgePoint& point : boundary.sides[list]) {
      const int column = TruncToInt(point.x);
      // Keeps the column a valid index into the streak flags, which the check below reads without
      // testing.
      if (point.label < 0 || column <= 0 || column >= Count(streaks.top)) continue;
      const auto is_streak_beyond = [&](Side side) {
        return DistanceOutside(fit, side, point) > margin && IsStreakBeyond(side, fit.slope, column, streaks);
      };
      // Each point is tested against all four sides, not just the one whose list it is in.
      if (std::ranges::any_of(kSides, is_streak_beyond)) point.label = kEdgeRejected;
    }
  }
}

void RejectStrayPoints(const SlopedRectangleFit& fit, int least_neighbours, Size image,
                       const PageDetectSettings& settings, PageBoundary& boundary) {
  // Comes first because it picks points by their fit label, which the streak rejection can
  // overwrite.
  MarkPointsOutsideSideSpan(boundary, fit);
  RejectIsolatedSidePoints(least_neighbours, image, boundary);
  if (settings.streaks.look_for_streaks)
    RejectStreakPointsOutsideRectangle(boundary, fit, settings.fit.lms_outside_margin);
}

// With a shortest side of 1100 and a tolerance of 5, the deepest bulge is 100. Points up to 15
// outside are kept, those up to 100 must belong to a run at least 50 long, and those further out
// are rejected, as are points more than 5 past a neighbouring side.
void KeepCoherentOutsideSegments(const Tetragon& rectangle, double tolerance, PageBoundary& twin,
                                 PageBoundary& boundary) {
  const double deepest_bulge = ShortestSide(rectangle) / kBulgeDivisor;
  for (const Side side : kSides) {
    Vector<EdgePoint>& points = boundary.sides[side];
    const auto reject = [&](int index) {
      points[index].label = kEdgeRejected;
      // `twin` holds the same points at the same indices, so it follows each rejection; its lists
      // may be shorter.
      if (index < Count(twin.sides[side])) twin.sides[side][index].label = kEdgeRejected;
    };
    Vector<OutsidePoint> candidates;
    for (int i = 0; i < Count(points); ++i) {
      if (points[i].label < 0) continue;
      const Point point = PositionOf(points[i]);
      const double outside = -DistanceInside(rectangle, side, point);
      const double from_start = DistanceInside(rectangle, FirstNeighbour(side), point);
      const double from_end = DistanceInside(rectangle, LastNeighbour(side), point);
      if (outside > deepest_bulge || std::min(from_start, from_end) < -tolerance) {
        reject(i);
      } else if (outside > kTolerancesToBulge * tolerance) {
        // The distance from the first neighbouring side serves as the position along this one.
        candidates.push_back({i, outside, from_start});
      }
    }
    for (const int index : IncoherentPoints(candidates, tolerance, deepest_bulge / 2)) reject(index);
  }
}

}  // namespace yelm
