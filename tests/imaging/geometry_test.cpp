/*
 * Checks the geometry of page outlines and the numeric helpers around it: spans, shrinking and
 * overlap of tetragons, curved sides, line fits, small equation systems and smoothing. Most cases
 * are worked by hand with small numbers. The test of turned sides instead carries the same outline
 * along two ways, as corner points and as side equations, and requires them to agree.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "core/arithmetic.h"
#include "imaging/geometry/edge_points.h"
#include "imaging/geometry/linear_algebra.h"
#include "imaging/geometry/measures.h"
#include "imaging/geometry/tetragon.h"
#include "imaging/geometry/tetragon_sides.h"
#include "imaging/smoothing.h"
#include "support/environment.h"
#include "support/pages.h"

namespace yelm {
namespace {

using testing::ElementsAre;

// Halves round away from zero, and a value no int can hold becomes INT_MIN. The check runs at
// compile time, so the function must stay usable in constant expressions.
static_assert(RoundToInt(0.5) == 1 && RoundToInt(-1.5) == -2 && RoundToInt(1e30) == INT_MIN);

TEST(Tetragon, SpansFollowTheSidesThatARowMeets) {
  const Tetragon tilted{{0, 10}, {100, 0}, {10, 110}, {110, 100}};
  // Row 5 crosses the top side at x = 50 and the right side at 100.5, which rounds to 101. Row 105
  // below meets the left side at 9.5, rounded to 10, and the bottom side at 60.
  EXPECT_EQ(GetTetragonRowSpan(tilted, 5), (Span{50, 101}));
  EXPECT_EQ(GetTetragonRowSpan(tilted, 50), (Span{4, 105}));
  EXPECT_EQ(GetTetragonRowSpan(tilted, 105), (Span{10, 60}));
  EXPECT_EQ(GetTetragonRowSpan(tilted, -1), kEmptySpan);
  EXPECT_EQ(GetTetragonColumnSpan(tilted, 5), (Span{10, 60}));
  EXPECT_FALSE(IsPointInTetragon(tilted, 5, 5));
}

TEST(Tetragon, ShrinksUnlessThatLeavesTooLittle) {
  Tetragon square = ToTetragon({0, 0, 100, 100});
  // A margin of 40 would leave just 20 of 100 and is refused. The square must stay unchanged then,
  // because the next call starts from it.
  EXPECT_FALSE(ShrinkTetragon(square, 40));
  EXPECT_TRUE(ShrinkTetragon(square, 10));
  EXPECT_EQ(square, ToTetragon({10, 10, 90, 90}));
  // The margin counts pixels at 200 dpi: 10 become 15 at 300 dpi, and the negative sign grows the
  // shape.
  EXPECT_EQ(SetTetragonShrunk(ToTetragon({0, 0, 300, 300}), -10, 300), ToTetragon({-15, -15, 315, 315}));
  // The square from 10 to 90 is cut into four columns of 20 and two rows of 40; cell (1, 1) starts
  // at 10 + 20 and 10 + 40.
  EXPECT_EQ(GetTetragonGridCell(square, {4, 2}, {1, 1}), ToTetragon({30, 50, 50, 90}));
}

TEST(Tetragon, OverlapIncludesCrossingWithoutACornerInside) {
  // A wide and a tall bar form a cross, so a test that looks just for corners inside the other
  // shape would miss the overlap.
  EXPECT_TRUE(TestTetragonsOverlap(ToTetragon({0, 40, 100, 60}), ToTetragon({40, 0, 60, 100})));
  EXPECT_FALSE(TestTetragonsOverlap(ToTetragon({0, 0, 9, 9}), ToTetragon({10, 0, 19, 9})));
}

TEST(TetragonSides, NearlyStraightParabolasMeetPrecisely) {
  const SideEquation line{0, 1e-9, 2000};
  // With so small a square term, solving the quadratic in the usual way would subtract nearly
  // equal numbers and lose digits. The curves meet near (2000, 70).
  const SideEquation curve{2e-10, 0.01, 50};
  const Point point = *IntersectSideCurves(line, curve, {2500, 3300}, {});
  EXPECT_NEAR(point.x, line.At(point.y), 1e-9);
  // The lines x = y and y = x + 5 are parallel and have no common point.
  EXPECT_EQ(IntersectSideCurves({0, 1, 0}, {0, 1, 5}, {9, 9}, {}).status(), kDegenerate);
}

TEST(TetragonSides, FollowTheirCornersThroughTurnsAndShifts) {
  constexpr Size kImage{600, 800};
  TetragonSides sides = ComputeSidesFromCorners({{20, 30}, {570, 40}, {10, 760}, {560, 780}});
  // A term of 1e-5 bends the side by about 5 pixels over a length of 700, far more than the
  // tolerance of 0.2, so a lost or wrongly signed curvature is noticed.
  sides.left.a = 1e-5;
  sides.bottom.a = -2e-5;
  Tetragon corners = *ComputeCornersFromSides(sides, kImage, SideLine::kFitted);
  Size size = kImage;
  for (int quarters = 1; quarters <= 4; ++quarters) {
    // A quarter turn sends the right end of a row to the top, so the old top right corner becomes
    // the new top left one. It needs the width before the turn, which is why the size is updated
    // after the corners.
    const auto turned = [&](Point point) { return Point{point.y, size.width - 1 - point.x}; };
    corners = {turned(corners.top_right), turned(corners.bottom_right), turned(corners.top_left),
               turned(corners.bottom_left)};
    size = Turned(size, Turn::kQuarter);
    // The sides are turned from the original by the full number of quarters, while the corners
    // move on by one per round. After four rounds corners and size are back at the start, ready
    // for the shift below.
    const TetragonSides turned_sides = BuildRotatedTetragonSides(sides, TurnOf(quarters), kImage);
    EXPECT_LT(test::CornerError(*ComputeCornersFromSides(turned_sides, size, SideLine::kCrop), corners), 0.2);
  }
  ShiftTetragonSides(sides, 7, -9);
  OffsetTetragon(corners, 7, -9);
  EXPECT_LT(test::CornerError(*ComputeCornersFromSides(sides, size, SideLine::kFitted), corners), 0.2);
}

TEST(Measures, OfLinesIntervalsAndPages) {
  // With y pointing down, a point below a line that runs to the right has a negative distance.
  EXPECT_EQ(ComputeSignedPointLineDistance({0, 0}, {10, 0}, {5, 3}), -3);
  EXPECT_EQ(ComputeIntervalOverlap({5, 9}, {1, 5}).length, 0);
  EXPECT_EQ(ComputeIntervalOverlap({1, 5}, {3, 9}).length, 3);
  EXPECT_EQ(EstimateResolutionFromSize({2550, 3300}, 110, 85), 288);
  const PixelPoint column[] = {{5, 0}, {5, 1}, {5, 2}};
  EXPECT_NEAR(ComputePrincipalAxis(column).degrees, 90, 1e-6);
}

TEST(LinearAlgebra, SolvesOrRefuses) {
  EXPECT_THAT(*Solve3x3({{{2, 1, 0}, {1, 3, 1}, {0, 1, 4}}}, {4, 10, 14}), ElementsAre(1, 2, 3));
  // The second equation is twice the first, so there is no single solution.
  EXPECT_FALSE(Solve2x2({1, 1, 1}, {2, 2, 2}));
}

TEST(EdgePoints, RemovingTheWorstPointUpdatesTheMoments) {
  EdgePoint points[] = {{0, 1, 11}, {1, 9, 11}, {2, 3, 11}, {3, 50, -1}};
  LineMoments moments = SumLineMoments(points, 11);
  // The line y = x + 1 fits the points 0 and 2 exactly and misses point 1 by 7. The last point is
  // further off but carries another label, so it does not count. Removal must leave the sums as if
  // they were added up anew.
  RemovePointFromLineSums(points[FindWorstHorizontalLineResidual(points, 11, 1, 1, 0.5)->index], moments);
  EXPECT_EQ(points[1].label, 12);
  EXPECT_DOUBLE_EQ(moments.xy, SumLineMoments(points, 11).xy);
}

TEST(Smoothing, StaysInsideShortProfiles) {
  EXPECT_THAT(SmoothIntsMovingAverage(Vector<int>{0, 0, 0, 9, 0, 0, 0}, 1), ElementsAre(0, 0, 3, 3, 3, 0, 0));
  // Near the ends the window shrinks evenly on both sides: the middle averages (0 + 9 + 1) / 3 =
  // 3, and the end values stand alone.
  EXPECT_THAT(SmoothBytesMovingAverage(Bytes{0, 9, 1}, 5), ElementsAre(0, 3, 1));
  // The ends take the median of the nearest full window, here 2 and 3.
  EXPECT_THAT(SmoothBytesMovingMedian(Bytes{1, 9, 2, 3, 8}, 1), ElementsAre(2, 2, 3, 3, 3));
}

}  // namespace
}  // namespace yelm
