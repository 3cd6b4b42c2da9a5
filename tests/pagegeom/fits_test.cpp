/*
 * Checks the numeric fits beneath page detection, from robust lines, parabolas and surfaces up to
 * rectangles laid around four sides. The robust tests generate points from a known equation, spoil
 * some of them and expect the equation back, or a clear refusal. The rectangle tests chain two
 * helpers: TurnedPage gives the true corners, BoundaryAlong samples points between them, and the
 * fit has to return to those corners. Random input has fixed seeds, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/random.h"
#include "imaging/geometry/tetragon.h"
#include "pagegeom/fits/matrix.h"
#include "pagegeom/fits/rectangle_fit.h"
#include "pagegeom/fits/regular_spacing.h"
#include "pagegeom/fits/robust_fit.h"
#include "pagegeom/outline/rotated_rect.h"
#include "support/environment.h"
#include "support/pages.h"

namespace yelm {
namespace {

TEST(RobustLine, IgnoresOutliersAndReportsItsInliers) {
  Vector<PixelPoint> points;
  // Every fifth x from 0 to 35 is an outlier, 8 of 40 points. That leaves 32 inliers, the first at
  // 1 because 0 is itself an outlier, the last at 39.
  for (int x = 0; x < 40; ++x) points.push_back({x, x % 5 == 0 ? 500 + x * x : 3 * x + 7});
  const RobustLine line = FitRobustLine(points, 5, 1.0);
  ASSERT_TRUE(line.found);
  EXPECT_NEAR(line.slope, 3, 1e-9);
  EXPECT_NEAR(line.intercept, 7, 1e-9);
  EXPECT_EQ(line.inliers.first, 1);
  EXPECT_EQ(line.inliers.last, 39);
  EXPECT_EQ(line.inliers.count, 32);
  EXPECT_NEAR(FitRobustLineByKeptPoints(points, 5, 1.0).slope, 3, 1e-9);
  EXPECT_EQ(FitRobustLine(points, 5, 50.0, ConstantTerm::kNone).intercept, 0);
}

TEST(RobustLine, FindsNothingInTooFewScatteredOrUprightPoints) {
  Random random(1);
  Vector<PixelPoint> scattered;
  Vector<PixelPoint> upright;
  for (int i = 0; i < 50; ++i) {
    scattered.push_back({i, random.Below(5000)});
    // All points share x = 17, so no slope describes them as y over x.
    upright.push_back({17, i});
  }
  // These four points lie exactly on a line, yet four are too few for it to count as found.
  EXPECT_FALSE(FitRobustLine(Vector<PixelPoint>{{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 2, 1.0).found);
  EXPECT_FALSE(FitRobustLine(scattered, 2, 1.0).found);
  EXPECT_FALSE(FitRobustLine(upright, 2, 1.0).found);
}

// Equations that have no single solution end the fit, even when a seed before them found a parabola.
TEST(RobustParabola, EndsOnASeedWhosePointsShareTwoColumns) {
  Vector<PixelPoint> upright;
  // The x values are just 17 and 18, while a parabola needs three different ones to be determined.
  for (int i = 0; i < 50; ++i) upright.push_back({17 + i % 2, i});
  EXPECT_EQ(FitRobustParabola(upright, 2, 1.0).status(), kDegenerate);

  Vector<PixelPoint> curve_and_stripe;
  for (int x = 0; x < 40; ++x) curve_and_stripe.push_back({x, x * x / 10});
  for (int i = 0; i < 12; ++i) curve_and_stripe.push_back({20, 2000 + 3 * i});
  EXPECT_EQ(FitRobustParabola(curve_and_stripe, 5, 1.0).status(), kDegenerate);
  // Dropping the 12 stripe points, which were added last, leaves the pure curve, and the same call
  // succeeds.
  curve_and_stripe.resize(40);
  EXPECT_TRUE(FitRobustParabola(curve_and_stripe, 5, 1.0)->found);
}

TEST(RobustParabola, FitsAShortSideFarFromTheOrigin) {
  Vector<PixelPoint> points;
  // In C++ a negative i has a remainder of zero or below, so the outliers are at i = 3, 10 and 17
  // only. With x near 20000, its fourth power is about 1.6e17, more than a double holds exactly,
  // so sums over plain x would lose the small curve.
  for (int i = -20; i <= 20; ++i) points.push_back({20000 + i, i % 7 == 3 ? -900 : i * i + 40});
  const RobustParabola parabola = *FitRobustParabola(points, 10, 1.0);
  ASSERT_TRUE(parabola.found);
  // The sample at 20010 is one of the outliers, so 10 * 10 + 40 = 140 has to come from its
  // neighbours.
  EXPECT_NEAR(parabola.At(20010), 140, 1e-3);
}

// Later seeds of a short side hold a few points only, and their equations may be singular.
TEST(RobustParabola, ShortNoisySidesGiveAFitOrNone) {
  Random random(3);
  for (int side = 0; side < 400; ++side) {
    Vector<PixelPoint> points;
    const int length = 6 + random.Below(8);
    for (int x = 0; x < length; ++x) points.push_back({1500 + x, 700 + random.Below(5) + (x % 4 == 0 ? 40 : 0)});
    const Result<RobustParabola> fit = FitRobustParabola(points, 4, 1.0);
    if (!fit.ok()) {
      EXPECT_EQ(fit.status(), kDegenerate);
      continue;
    }
    const RobustParabola& parabola = *fit;
    // The coefficients must be finite even when found is false, as long as the status is ok.
    ASSERT_TRUE(std::isfinite(parabola.a) && std::isfinite(parabola.b) && std::isfinite(parabola.c));
    if (parabola.found) {
      EXPECT_GE(parabola.inliers.count, 5);
    }
  }
}

TEST(RobustSurfaces, RecoverTheirCoefficientsAcrossALargePhoto) {
  const QuadraticSurface truth = {-2e-6, 1e-6, -1e-6, 0.01, 0.004, 150};
  Vector<HeightSample> curved;
  Vector<HeightSample> flat;
  for (int i = 0; i < 900; ++i) {
    const int x = 64 + i % 30 * 256;
    const int y = 64 + i / 30 * 200;
    curved.emplace_back(x, y, i % 11 == 0 ? 0 : SurfaceAt(truth, x, y));
    flat.emplace_back(x, y, i % 11 == 0 ? 0 : 0.01 * x - 0.02 * y + 300);
  }
  const Result<RobustSurface> surface = FitRobustQuadraticSurface(curved, 200, 1.0);
  ASSERT_TRUE(surface.ok());
  // The multiples of 11 below 900 number 82, and 900 - 82 = 818 samples stay on the surface.
  EXPECT_EQ(surface->best_count, 818);
  // The coefficients range from 1e-6 to 150, so they are compared by ratio; one absolute tolerance
  // could not suit them all.
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(surface->coefficients[i] / truth[i], 1, 1e-6);
  EXPECT_NEAR(FitRobustPlane(flat, 200, 1.0).At(1000, 2000), 270, 1e-6);
}

TEST(RobustSurfaces, SamplesAtOnePlaceGiveALevelPlane) {
  const Vector<HeightSample> samples = {{5, 5, 1}, {5, 5, 2}, {5, 5, 3}, {5, 5, 6}};
  const RobustPlane plane = FitRobustPlane(samples, 3, 0.1);
  EXPECT_TRUE(plane.found);
  // With a single position there is no slope to find, so the plane is level at the mean height, (1
  // + 2 + 3 + 6) / 4 = 3.
  EXPECT_EQ(plane.At(100, 100), 3);
  EXPECT_EQ(FitRobustQuadraticSurface(samples, 3, 0.1).status(), kDegenerate);
}

TEST(Matrix, BothDecompositionsSolveASystem) {
  SquareMatrix matrix(3);
  // The nine values go in row by row through the pointer to the first row, which relies on the
  // rows lying one after another. The matrix is symmetric and positive definite, as Cholesky
  // requires.
  std::ranges::copy(std::array{1, 2, 0, 2, 20, 3, 0, 3, 9}, matrix[0]);
  std::array<double, 3> by_lu = {5, 51, 33};
  std::array<double, 3> by_cholesky = by_lu;
  // Solving overwrites the right-hand side with the solution, here 1, 2, 3; the second row checks
  // as 2 * 1 + 20 * 2 + 3 * 3 = 51.
  SolveLU(*DecomposeLU(matrix), by_lu);
  SolveCholesky(*DecomposeCholesky(matrix), by_cholesky);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(by_lu[i], i + 1, 1e-12);
    EXPECT_NEAR(by_cholesky[i], i + 1, 1e-12);
  }
  EXPECT_EQ(InvertMatrix(SquareMatrix(2)).status(), kDegenerate);
}

TEST(RegularSpacing, SnapsAndChainsAcrossAMissingPosition) {
  Vector<int> positions = {100, 131, 159, 190, 250, 280, 310};
  // The chains hold indices, not positions. The gap from 190 to 250 is twice the spacing of about
  // 30, so the chain breaks there. This runs before the snap, which changes positions.
  EXPECT_EQ(FindRegularSpacingChains(positions, {0, 99}).chains, (Vector<Span>{{0, 3}, {4, 6}}));
  ASSERT_TRUE(SnapToRegularGrid(positions));
  // The grid has a step of 30 from 100. The empty place at 220 is stepped over and no position is
  // added for it.
  EXPECT_EQ(positions, (Vector<int>{100, 130, 160, 190, 250, 280, 310}));
}

Tetragon TurnedPage(double degrees) {
  Tetragon corners = ToTetragon({100, 50, 400, 350});
  for (const Corner corner : kCorners) corners.*corner = PageAxes(degrees).ToImage(corners.*corner);
  return corners;
}

PageBoundary BoundaryAlong(const Tetragon& corners) {
  PageBoundary boundary;
  for (const Side side : kSides) {
    const auto [from, to] = SideOf(corners, side);
    for (int i = 0; i < 40; ++i) {
      // Dividing by 39 puts the first and last of the 40 points right on the corners.
      const Point point = from + (to - from) * (i / 39.0);
      boundary.sides[side].push_back({point.x, point.y, kEdgeRegular});
    }
  }
  return boundary;
}

TEST(RectangleFit, TrimsOutliersIntoTheNextLabel) {
  PageBoundary boundary = BoundaryAlong(TurnedPage(4));
  boundary.sides.left[7].x -= 30;
  SlopedRectangleFit fit;
  EXPECT_EQ(FitRectangleToSides(20, kEdgeRegular, boundary, fit), 100);
  // Of 4 * 40 points just the displaced one is left out. Its label goes up by one, so the second
  // call, which asks for that label, finds a single point and can fit no side.
  EXPECT_EQ(fit.total, 159);
  EXPECT_EQ(boundary.sides.left[7].label, kEdgeRegular + 1);
  EXPECT_LT(test::CornerError(ComputeRectangleCornersFromExtents(fit), TurnedPage(4)), 1e-6);
  EXPECT_EQ(FitRectangleToSides(20, kEdgeRegular + 1, boundary, fit), 0);
  EXPECT_FALSE(fit.HasLine(Side::kTop));
}

TEST(RectangleFit, ASideOffTheImageFollowsTheBorderPoints) {
  PageBoundary boundary = BoundaryAlong(TurnedPage(0));
  boundary.sides.right = {{390, 60, kEdgeAtImageBorder}, {395, 90, kEdgeAtImageBorder}};
  boundary.sides.top.clear();
  SlopedRectangleFit fit;
  FitRectangleToSides(20, kEdgeRegular, boundary, fit);
  // Of the two border points the outer one decides: the side goes to 395, not to their mean of
  // 392.5.
  EXPECT_NEAR(fit.sides.right.offset, 395, 1e-6);
  EXPECT_FALSE(fit.HasLine(Side::kTop));
}

TEST(RotatedRect, EnclosesThePointsWithAMargin) {
  RotatedRect rect{.Angle = 4};
  const Tetragon corners = FitRotatedRectToSides(0.5, {500, 500}, BoundaryAlong(TurnedPage(4)), nullptr, rect);
  EXPECT_EQ((Size{rect.RotWidth, rect.RotHeight}), (Size{301, 301}));
  // The margin of 0.5 on either side makes 300 + 2 * 0.5 = 301. A corner moves by 0.5 along both
  // axes, about 0.71 in all, hence the limit of 0.75.
  EXPECT_LT(test::CornerError(corners, TurnedPage(4)), 0.75);

  rect.Angle = 0.3;
  FitRotatedRectToSides(0.5, {500, 500}, BoundaryAlong(TurnedPage(0)), nullptr, rect);
  // The fit may replace the angle it was given: 0.3 goes in and exactly 0 comes out, so the angle
  // has to be read after the call.
  EXPECT_EQ(rect.Angle, 0);
  EXPECT_EQ((Point{rect.ShiftX, rect.ShiftY}), (Point{-97, -49}));
  // The starting angles are in radians and the result is in degrees; 0.07 radians is about 4.01
  // degrees.
  EXPECT_NEAR(FindSmallestBoxAngle(TurnedPage(4), {0.06, 0.07, 0.08, 0.07}), 4, 0.002);
}

TEST(RotatedRect, WithoutPointsHoldsTheWholeImageAtAnyAngle) {
  for (const double degrees : {0.0, 30.0, -44.0}) {
    RotatedRect rect{.Angle = degrees};
    Tetragon corners = FitRotatedRectToSides(0.01, {900, 100}, {}, nullptr, rect);
    // A negative shrink widens the box by 1.5 pixels, so that rounding at the border does not
    // decide the test.
    ShrinkTetragon(corners, -1.5);
    const Tetragon image = ImageCorners({900, 100});
    for (const Corner corner : kCorners) EXPECT_TRUE(IsPointInTetragonBySides(corners, image.*corner)) << degrees;
  }
}

}  // namespace
}  // namespace yelm
