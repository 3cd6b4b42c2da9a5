/*
 * Checks how the points along the four page sides turn into lines or curves, and which points are
 * thrown out on the way. Apart from the traced rule, the tests build an ideal boundary around
 * kPage, disturb chosen points, run one step and compare labels, counts or positions. The steps
 * edit the boundary in place, so each loop pass builds a fresh one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "made_up_outlines.h"
#include "pagedetect/sides/angle_fit.h"
#include "pagedetect/sides/point_rejection.h"
#include "pagedetect/sides/side_editing.h"
#include "pagedetect/sides/side_fit.h"
#include "pagedetect/sides/small_tabs.h"

namespace yelm {
namespace {

using test::BoundaryAround;
using test::CountRejected;

constexpr Size kImage = {1000, 1000};
// The page is square, with 100 and 900 on both axes, so one set of expected numbers holds for
// every side.
constexpr Rect kPage = {100, 100, 900, 900};
constexpr SlopedRectangleFit kPageFit = {.sides = {{100}, {900}, {100}, {900}}};

// Both ends of indices are included, so {20, 22} moves three points. Subtracting the inward sign
// moves a point away from the page on whichever side it lies.
void PushOut(PageBoundary& boundary, Side side, Span indices, double distance) {
  for (int i = indices.first; i <= indices.last; ++i) {
    Across(side, boundary.sides[side][i]) -= InwardSign(side) * distance;
    boundary.sides[side][i].label = kEdgeOutsideBand;
  }
}

TEST(SideFit, ACurveNeedsToCoverMostOfItsSide) {
  for (const Side side : kSides) {
    PageBoundary boundary = BoundaryAround(kPage, kImage, 8);
    // The bow is 0 at 500 and grows to 5e-5 * 400 * 400 = 8 pixels at 100 and 900.
    for (EdgePoint& point : boundary.sides[side])
      Across(side, point) += std::round(5e-5 * Square(Along(side, point) - 500));
    const SidePoints points = PointsOfSide(boundary, side, kImage);
    SideEquation line;
    SideEquation curve;
    ASSERT_TRUE(FitSideLine(points, 3, line));
    ASSERT_TRUE(*FitSideParabola(points, line, {{100, 900}, 3, 16}, curve));
    EXPECT_NEAR(curve.a, 5e-5, 5e-6);
    EXPECT_EQ(GetSideExtent(side, points.points, curve, 3), (Span{108, 893}));
    // The same points now have to serve a side from -200 to 1100. They span about 800 of its 1300,
    // which is too little, so the call gives false and leaves the straight line in curve.
    EXPECT_FALSE(*FitSideParabola(points, line, {{-200, 1100}, 3, 16}, curve));
    EXPECT_EQ(curve, line);
  }
}

TEST(SideFit, AlongAnAngleEachSideGoesToItsDensestBand) {
  PageBoundary boundary = BoundaryAround(kPage, kImage, 8);
  PushOut(boundary, Side::kLeft, {10, 30}, 40);
  boundary.sides.right[5].label = -111;
  boundary.sides.bottom.clear();
  RotatedRect rect;
  CornerSetPair page;
  FitSidesAlongAngle({}, -1, kImage, rect, boundary, page);
  EXPECT_TRUE(page.found);
  EXPECT_NEAR(page.first.top_left.x, 100, 5);
  EXPECT_NEAR(page.first.top_right.y, 100, 5);
  EXPECT_GT(page.first.bottom_left.y, 99999);
  EXPECT_EQ(boundary.sides.left[20].label, kEdgeOutsideBand);
  EXPECT_EQ(boundary.sides.right[5].label, -111);
}

TEST(PointRejection, LonePointsAndStreaksGo) {
  for (const Side side : kSides) {
    PageBoundary boundary = BoundaryAround(kPage, kImage, 4);
    PushOut(boundary, side, {20, 22}, 60);
    PushOut(boundary, side, {50, 80}, 60);
    RejectIsolatedSidePoints(10, kImage, boundary);
    EXPECT_EQ(CountRejected(boundary.sides[side]), 3 + 6);  // the ends of the long stretch lack neighbours too
  }
  PageBoundary boundary = BoundaryAround(kPage, kImage, 4);
  PushOut(boundary, Side::kTop, {0, 0}, 50);
  PushOut(boundary, Side::kBottom, {0, 0}, 50);
  // Just the top gets a marked streak column, so the equally displaced bottom point stays.
  boundary.streak_columns.top[104] = 1;
  RejectStreakPointsOutsideRectangle(boundary, kPageFit, 2);
  EXPECT_EQ(CountRejected(boundary.sides.top), 1);
  EXPECT_EQ(CountRejected(boundary.sides.bottom), 0);
}

TEST(PointRejection, SmallTabsGoAndLargeOnesStay) {
  for (const Side side : kSides) {
    for (const int length : {4, 20}) {
      PageBoundary boundary = BoundaryAround(kPage, kImage, 4);
      PushOut(boundary, side, {50, 49 + length}, 40);
      RemoveSmallTabs({kPageFit, 0, ToTetragon(kPage), BoundsOf(kImage), 6}, boundary);
      EXPECT_EQ(CountRejected(boundary.sides[side]), length == 4 ? 4 : 0);
    }
  }
}

TEST(PointRejection, ALongBulgeStaysAndAFingerGoes) {
  for (const Side side : kSides) {
    PageBoundary boundary = BoundaryAround(kPage, kImage, 4);
    PushOut(boundary, side, {20, 24}, 50);
    PushOut(boundary, side, {60, 90}, 25);
    PushOut(boundary, side, {120, 150}, 90);
    PageBoundary twin = boundary;
    KeepCoherentOutsideSegments(ToTetragon(kPage), 6, twin, boundary);
    // The short run gives 5 points and the finger 31. The bulge is as long as the finger but lies
    // 25 out instead of 90, so it stays.
    EXPECT_EQ(CountRejected(boundary.sides[side]), 36);
    EXPECT_EQ(CountRejected(twin.sides[side]), 36);
  }
}

TEST(SideEditing, ATracedRuleMovesASideOnlyALittle) {
  Image image = test::PlainImage(kImage, PixelFormat::kBitonal, kWhite);
  test::FillBox(image, {100, 103, 900, 105}, {});
  TetragonSides sides = ComputeSidesFromCorners(ToTetragon(kPage));
  const Vector<PixelPoint> rule = TraceCurveInImage(image, sides.top, kPage.columns());
  // The middle of the rule, 104, lies 4 from the side at 100. A limit of 3 leaves the side in
  // place and still returns kOk; a limit of 5 lets it move.
  ASSERT_EQ(RefitSideCurvature(Side::kTop, rule, {kImage, 2, 3}, sides), kOk);
  EXPECT_EQ(sides.top.At(500), 100);
  ASSERT_EQ(RefitSideCurvature(Side::kTop, rule, {kImage, 2, 5}, sides), kOk);
  EXPECT_NEAR(sides.top.At(500), 104, 0.1);
}

}  // namespace
}  // namespace yelm
