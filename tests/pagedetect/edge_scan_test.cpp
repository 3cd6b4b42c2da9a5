/*
 * Runs the page search on small drawn images and compares the outline found with the one drawn. A
 * backing model feeds the streak search and the scanner, the scanner collects edge points for each
 * side, shadows are taken out of them, and a rectangle is fitted to what is left. One helper runs
 * these steps in order and another holds the common expectations. Other tests look at single
 * stages, and the last one feeds in extreme sizes and settings.
 */
#include <gtest/gtest.h>

#include "core/random.h"
#include "made_up_outlines.h"
#include "pagedetect/background/background_model.h"
#include "pagedetect/edges/bitonal_edges.h"
#include "pagedetect/edges/edge_scanner.h"
#include "pagedetect/sides/rectangle_choice.h"
#include "pagedetect/sides/side_shadows.h"
#include "pagedetect/skew/content_skew.h"
#include "pagedetect/streaks/bitonal_streaks.h"
#include "pagedetect/streaks/streak_columns.h"

namespace yelm {
namespace {

using test::PlainImage;
using test::SmallScan;

constexpr Bgr kPaper = {230, 230, 230};
// Both ends are inclusive, so the page is 300 by 340 and has at least 80 pixels of backing on each
// side in an image of 500 by 500.
constexpr Rect kPage = {100, 80, 399, 419};

struct Detection {
  PageBoundary boundary;
  RotatedRect rect;
  CornerSetPair page;
};

// The boundary is the state that the steps share: the streak columns are entered before the
// scanner is handed it, and shadows have to go before the fit, which works on the points left in
// it. Bitonal images take a path of their own and return early, so bitonal_backing matters only
// there.
Detection Detect(ImageView image, const PageDetectSettings& settings, int bitonal_backing = 0) {
  Detection found = {AllocatePageBoundarySides(image.size()), {}, {.second = ImageCorners(image.size())}};
  if (image.is_bitonal()) {
    FindPageEdgesBitonal(image, settings, bitonal_backing, found.rect, found.page, found.boundary);
    return found;
  }
  const BackgroundColourStats model = BuildBackgroundColourModel(image, false, settings);
  found.boundary.streak_columns = FindStreakColumns(image, settings, model);
  EdgeScanner scanner(image, settings, {model, model, model, model});
  for (const int step : {16, 8}) {
    found.boundary.step_x = found.boundary.step_y = step;
    scanner.ScanRowsForLeftRightEdges({}, found.boundary);
    scanner.ScanColumnsForTopBottomEdges({}, found.boundary);
  }
  // This outline lies 12 pixels outside kPage, the width of the flat shadow that the shadow test
  // draws.
  RemoveSideShadows(settings, image, model, ToTetragon(kPage.Grown(12, 12)), found.boundary);
  RectangleChoice best;
  ChooseBestRectangle(settings.fit, found.boundary, best);
  ReportChosenRectangle(best, settings.fit, found.boundary, found.rect, found.page);
  return found;
}

PageDetectSettings WithSearch(bool double_check, bool local) {
  PageDetectSettings settings;
  settings.scan.double_bkg_check = double_check;
  settings.scan.Local_Bkg_Search = local;
  if (local) settings.offsets = {35, 35, 35, 35};
  return settings;
}

Image PageOnBacking() {
  Image image = PlainImage({500, 500}, PixelFormat::kGray, 20);
  test::FillBox(image, kPage, kPaper);
  return image;
}

void ExpectFound(const Detection& found, const Tetragon& truth, double degrees, double tolerance) {
  // In a void helper a failed ASSERT leaves only the helper; the calling test goes on.
  ASSERT_TRUE(found.page.found);
  EXPECT_NEAR(found.rect.Angle, degrees, 0.1);
  EXPECT_LT(test::CornerError(found.page.first, truth), tolerance);
  EXPECT_GT(found.rect.Confidence, 75);
}

TEST(EdgeScan, EveryKindOfSearchFindsASkewedPage) {
  const test::Scan scans[] = {
      SmallScan(PixelFormat::kGray, {.skew_degrees = 3, .border = 90}),
      SmallScan(PixelFormat::kBgr, {.skew_degrees = 3, .border = 90, .backing = {250, 250, 250}}, 200)};
  for (const test::Scan& scan : scans) {
    // The variant packs two switches: odd numbers check twice, and 2 and 3 search locally.
    for (const int variant : {0, 1, 2, 3}) {
      SCOPED_TRACE(variant);
      ExpectFound(Detect(scan.image, WithSearch(variant % 2 == 1, variant >= 2)), scan.corners, 3, 3.5);
    }
  }
}

TEST(EdgeScan, TheDoubleCheckPassesOverSpecks) {
  Image image = PageOnBacking();
  test::FillBox(image, {150, 30, 350, 35}, kPaper);
  test::FillBox(image, {450, 30, 455, 400}, kPaper);
  const Detection single = Detect(image, WithSearch(false, false));
  // The page ends at x = 399, so points beyond 440 come from the bar at 450. They show that the
  // single check falls for it, without which the next expectation would prove little.
  EXPECT_TRUE(std::ranges::any_of(single.boundary.sides.right, [](const EdgePoint& point) { return point.x > 440; }));
  ExpectFound(Detect(image, WithSearch(true, false)), ToTetragon(kPage), 0, 2.5);
}

TEST(EdgeScan, TheLocalSearchFollowsUnevenLight) {
  Image image = PageOnBacking();
  for (int y = 0; y < 500; ++y) {
    for (int x = 0; x < 500; ++x) {
      // The backing rises from 10 at the top left to 10 + 998 / 7 = 152 at the bottom right, too
      // far for one level to describe it, yet it stays darker than the paper at 230.
      if (!kPage.Contains(x, y)) *image.pixel(x, y) = static_cast<uint8_t>(10 + (x + y) / 7);
    }
  }
  ExpectFound(Detect(image, WithSearch(true, true)), ToTetragon(kPage), 0, 2.5);
}

TEST(EdgeScan, ASideOffTheImageGivesBorderPoints) {
  Image image = PageOnBacking();
  test::FillBox(image, {0, kPage.top, kPage.left, kPage.bottom}, kPaper);
  const Detection found = Detect(image, {});
  // The lower bound keeps the loop below from passing on an empty list; 340 page rows at a step of
  // 8 are about 42 lines.
  ASSERT_GT(Count(found.boundary.sides.left), 30);
  for (const EdgePoint& point : found.boundary.sides.left) EXPECT_EQ(point.x, 3);
}

TEST(EdgeScan, ShadowsAreLeftOut) {
  Image image = PlainImage({500, 500}, PixelFormat::kBgr, 150);
  test::FillBox(image, kPage.Grown(12, 12), {90, 90, 90});
  test::FillBox(image, kPage, kPaper);
  PageDetectSettings settings;
  // Without shadow removal the outer rim of the shadow is taken for the page.
  ExpectFound(Detect(image, settings), ToTetragon(kPage.Grown(12, 12)), 0, 2.5);
  settings.shadows.Remove_Shadows = settings.rectify.do_rectangularization_detection = true;
  EXPECT_LT(test::CornerError(Detect(image, settings).page.first, ToTetragon(kPage)), 6);

  // A scanner's shadow fades in, and only the paper makes a sudden change.
  image = PlainImage({500, 500}, PixelFormat::kBgr, 240);
  // The boxes are drawn from the outside in, each over the one before. The level falls by 3 per
  // pixel from 240, equal to the backing, to 153 beside the paper.
  for (int distance = 30; distance > 0; --distance) {
    const auto level = static_cast<uint8_t>(150 + 3 * distance);
    test::FillBox(image, kPage.Grown(distance, distance), {level, level, level});
  }
  test::FillBox(image, kPage, kPaper);
  settings = {};
  EXPECT_GT(test::CornerError(Detect(image, settings).page.first, ToTetragon(kPage)), 20);
  settings.shadows.sides = {ShadowEnd::kBrighter, ShadowEnd::kBrighter, ShadowEnd::kBrighter, ShadowEnd::kBrighter};
  EXPECT_LT(test::CornerError(Detect(image, settings).page.first, ToTetragon(kPage)), 4);
}

TEST(EdgeCollection, LabelsAndDropsByTheNeighbours) {
  test::InitLibrary();
  const struct {
    std::array<int, 3> edges;
    int label;
  } cases[] = {{{10, 50, 10}, kEdgeRejected}, {{10, 30, 60}, kEdgeJump},       {{10, 11, 13}, kEdgeRegular},
               {{10, 9, 10}, kEdgeRegular},   {{2, 2, 2}, kEdgeAtImageBorder}, {{-2, 10, 10}, kEdgeRejected}};
  for (const auto& [positions, label] : cases) {
    LineEdges edges = UnsearchedLines({9, 100});
    // With a step of 4 the lines visited are columns 0, 4 and 8. A middle edge at 50 between two
    // at 10 is dropped, while 10, 30, 60 keeps going one way and is labelled a jump. A negative
    // neighbour costs the middle edge its place as well.
    for (size_t i = 0; i < 3; ++i) edges.top[4 * i] = positions[i];
    PageBoundary boundary;
    CollectTopBottomEdgePoints({{9, 100}, {0, 8}, 4, {0, 99}}, edges, boundary);
    EXPECT_EQ(boundary.sides.top.empty() ? kEdgeRejected : boundary.sides.top[0].label, label) << positions[1];
  }
}

TEST(BitonalEdges, FindPaperOnBlackAndItsRimOnWhite) {
  const test::Scan scan = SmallScan(PixelFormat::kBitonal, {.skew_degrees = -5});
  ExpectFound(Detect(scan.image, {}), scan.corners, -5, 2);

  Image rim = PlainImage({501, 500}, PixelFormat::kBitonal, kWhite);
  test::FillBox(rim, kPage, {0, 0, 0});
  // Leaves a black rim 2 pixels thick, whose outer side is the outline to be found.
  test::FillBox(rim, kPage.Grown(-2, -2), kPaper);
  ExpectFound(Detect(rim, {}, kWhite), ToTetragon(kPage), 0, 0.01);
  EXPECT_FALSE(Detect(PlainImage({501, 500}, PixelFormat::kBitonal, kBlack), {}).page.found);
}

TEST(Streaks, ANarrowLineThroughTheBackingIsNoEdge) {
  Image image = PageOnBacking();
  test::FillBox(image, {50, 0, 53, 499}, kPaper);
  test::FillBox(image, {200, 0, 202, 40}, kPaper);
  test::FillBox(image, {300, 0, 320, 40}, kPaper);
  const Detection found = Detect(image, {});
  const StreakColumns& streaks = found.boundary.streak_columns;
  // The line at 50 to 53 runs the full height and is marked in both; the one at 200 to 202 touches
  // only the top. The bar from 300 to 320 is too wide for a streak.
  EXPECT_TRUE(streaks.both[51] && streaks.top[201]);
  EXPECT_FALSE(streaks.both[201] || streaks.top[310] || streaks.both[60]);
  EXPECT_LT(test::CornerError(found.page.first, ToTetragon(kPage)), 2.5);
}

TEST(Streaks, BitonalOnesAreToldApartAndColourEdgesSpared) {
  Image gray = PlainImage({200, 700}, PixelFormat::kGray, 250);
  test::FillBox(gray, {30, 0, 30, 699}, {});
  for (int y = 10; y < 690; y += 100) test::FillBox(gray, {60, y, 60, y + 11}, {});
  // Blanks three of the seven dashes, leaving those that start at 10, 210, 410 and 610.
  for (int y = 100; y < 700; y += 200) test::FillBox(gray, {60, y, 60, y + 99}, {250, 250, 250});
  test::FillBox(gray, {90, 0, 90, 699}, {});
  // The line at 90 now divides level 250 from level 180, a difference that is lost in the bitonal
  // image. It is therefore one of the four streaks found there, and is dropped once the gray image
  // is consulted.
  test::FillBox(gray, {91, 0, 119, 699}, {180, 180, 180});
  test::FillBox(gray, {120, 0, 199, 699}, {});
  for (int y = 5; y < 690; y += 50) test::FillBox(gray, {150, y, 150, y + 40}, kPaper);
  const Image bitonal = test::InFormat(gray, PixelFormat::kBitonal);

  Vector<StreakRecord> streaks = FindBitonalStreaks(bitonal, 10);
  ASSERT_EQ(Count(streaks), 4);
  DropColourEdgeStreaks(gray, bitonal, {}, streaks);
  ASSERT_EQ(Count(streaks), 3);
  EXPECT_TRUE(streaks[0].x == 30 && streaks[0].kind == StreakKind::kDarkLine);
  EXPECT_TRUE(streaks[1].x == 60 && streaks[1].kind == StreakKind::kDarkDashes);
  EXPECT_TRUE(streaks[2].x == 150 && streaks[2].is_light());
  // The streak at 90 is no longer in the list, so it is not erased and is the one still found.
  EXPECT_EQ(Count(FindBitonalStreaks(EraseBitonalStreaks(bitonal, streaks), 10)), 1);
  EXPECT_EQ(FindHairlineColumns(bitonal, true, 50).top[31], 1);
}

TEST(ContentSkew, FollowsTheTextAndNotThePage) {
  for (const PixelFormat format : {PixelFormat::kBitonal, PixelFormat::kGray, PixelFormat::kBgrx}) {
    for (const double degrees : {-7.3, 2.2}) {
      const test::Scan scan = SmallScan(format, {.skew_degrees = degrees, .backing = {240, 240, 240}});
      RotatedRect rect;
      // The corners are those of the whole image, so the angle has to come from the content; it
      // goes to AltAngle, apart from the Angle fitted to the outline.
      EstimateSkewByProjection(scan.image, 48, ImageCorners(scan.image.size()), rect);
      EXPECT_NEAR(rect.AltAngle, degrees, 0.2);
      EXPECT_GT(rect.alt_angle_confidence, 10);
    }
  }
  RotatedRect rect;
  EstimateSkewByProjection(PlainImage({400, 400}, PixelFormat::kGray, 200), 48, ImageCorners({400, 400}), rect);
  EXPECT_EQ(rect.alt_angle_confidence, 0);
}

TEST(EdgeScan, SurvivesOddImagesAndSettings) {
  test::InitLibrary();
  Random random(7);
  const auto pick = [&](std::initializer_list<int> values) { return values.begin()[random.Below(Count(values))]; };
  // No result is compared: a round passes if every step returns. The fixed seed makes a failing
  // round repeatable.
  for (int round = 0; round < 1500; ++round) {
    const Size size = {pick({1, 2, 7, 9, 25, 43, 90}), pick({1, 2, 5, 9, 25, 43, 90})};
    Image image = test::RandomImage(size, static_cast<PixelFormat>(round % 4), round);
    // Below 17 pixels a side nothing is left after taking 8 from each end, so the fill also meets
    // empty and inverted boxes.
    if (round % 3 == 0) test::FillBox(image, image.bounds().Grown(-8, -8), kPaper);
    image.set_resolution({pick({1, 15, 200, INT_MAX}), pick({1, 15, 200, INT_MAX})});
    PageDetectSettings settings = WithSearch(random.Below(2) == 0, random.Below(2) == 0);
    for (const Side side : kSides) {
      settings.offsets[side] = pick({0, 0, 2, 2, 20, kLargestSetting});
      settings.shadows.sides[side] = static_cast<ShadowEnd>(random.Below(4));
    }
    settings.scan.step_bkg_check = settings.scan.bw_skip.black = settings.shadows.Shadow_Step =
        pick({1, 4, kMaxImageSide});
    settings.scan.dist_bkg_check = settings.shadows.Shadow_Dist = settings.crop.thr_crop_crop =
        pick({0, 8, kMaxImageSide});
    settings.streaks.num_lines_check_streaks = settings.background.stats_bkg_corner_samples =
        pick({1, 32, kLargestSetting});
    settings.fit.Remove_Small_Tabs = settings.shadows.Remove_Shadows =
        settings.rectify.do_rectangularization_detection = true;
    Detection found = Detect(image, settings, pick({kBlack, kWhite}));
    EstimateSkewByProjection(image, pick({-1, 48}), ImageCorners(size), found.rect);
    if (image.is_bitonal()) FindBitonalStreaks(image, 10);
  }
}

}  // namespace
}  // namespace yelm
