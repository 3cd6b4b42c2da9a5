/*
 * Checks that points and pixels stay together while a photographed page is straightened, turned,
 * scaled, shifted and traced back to the input image. Warps look up a photo position for each
 * target pixel, whereas point maps go from photo to target, so tests mark a spot in the photo and
 * expect both ways to agree on it. The later tests follow barcodes, words and holes through the
 * same moves, then cover the target size, the camera pose and the painting of the background.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/progress.h"
#include "core/random.h"
#include "imaging/geometry/measures.h"
#include "imaging/geometry/tetragon.h"
#include "pagegeom/maps/input_coordinate_map.h"
#include "pagegeom/maps/move_points.h"
#include "pagegeom/outline/outline_operations.h"
#include "pagegeom/rectify/camera_pose.h"
#include "pagegeom/rectify/rectification_target.h"
#include "pagegeom/rectify/warps.h"
#include "pagegeom/results/geometric_results.h"
#include "pagegeom/results/scanner_background.h"
#include "support/environment.h"
#include "support/pages.h"

namespace yelm {
namespace {

TEST(Homography, TakesEachCornerOntoItsNamesake) {
  Random random(3);
  for (int trial = 0; trial < 300; ++trial) {
    CornerMatch match{ToTetragon({100, 200, 3000, 4000}), ToTetragon({0, 0, 2550, 3300})};
    for (const Corner corner : kCorners) {
      // The jitter grows with the trial, from none at first to almost 900 pixels at the end, so
      // the corners run from a plain rectangle to a strongly distorted page.
      match.from.*corner = match.from.*corner + Point{random.Uniform(-3, 3), random.Uniform(-3, 3)} * trial;
    }
    const Result<Homography> map = ComputeHomographyFromCorners(match);
    ASSERT_TRUE(map.ok()) << trial;
    for (const Corner corner : kCorners) {
      ASSERT_LT(ComputePointDistance(*MapPointByHomography(*map, match.from.*corner), match.to.*corner), 1e-4);
    }
  }
  // An empty match has all its corners at one point, which determines no map.
  EXPECT_EQ(ComputeHomographyFromCorners({}).status(), kDegenerate);
  // At the origin the divisor is just the last coefficient. 1e-8 is not zero, but it is near
  // enough to be refused rather than give a huge position.
  EXPECT_EQ(MapPointByHomography({1, 0, 0, 0, 1, 0, 0, 0, 1e-8}, {}).status(), kDegenerate);
}

constexpr Size kPhoto{400, 300};
constexpr Tetragon kUpright = ToTetragon({10, 10, 310, 250});

PhotographedPage BowedPage() {
  // Each side is a quadratic a, b, c in the order left, right, top, bottom; left and right give x
  // for a y, top and bottom give y for an x. Only the top bows: it is at y = 50 for x = 0 and x =
  // 400, and at 16 - 32 + 50 = 34 for x = 200.
  const TetragonSides sides{{0, -0.1, 70}, {0, 0.08, 330}, {0.0004, -0.16, 50}, {0, 0.02, 260}};
  return {sides, *ComputeCornersFromSides(sides, kPhoto, SideLine::kFitted)};
}

TEST(Warps, MovePixelsWhereThePointMapMovesPoints) {
  const PhotographedPage page = BowedPage();
  Image photo(kPhoto, PixelFormat::kBgr, {100, 100}, 200);
  // The mark is five pixels wide around (200, 60), so a small rounding difference between the two
  // maps still lands on black.
  test::FillBox(photo, {198, 58, 202, 62}, {0, 0, 0});
  // This leads from the upright page to the photo, the direction a warp needs to fetch the source
  // of each target pixel. The point map built below goes the other way.
  const Homography to_photo = *ComputeHomographyFromCorners({.from = kUpright, .to = page.corners});
  const WarpCanvas canvas{{330, 270}, {1, 2, 3}};
  // In the mode the first flag stands for the curves and the second for the homography; each pair
  // must match the warp beside it.
  const struct {
    RectificationMode mode;
    Image warped;
  } cases[] = {{{true, false}, *RectifyTetragonByCurves(photo, page.sides, kUpright, canvas)},
               {{false, true}, *RectifyTetragonByHomography(photo, to_photo, canvas)},
               {{true, true}, *RectifyTetragonByHomographyAndCurves(photo, page, kUpright, to_photo, canvas)}};
  for (const auto& [mode, warped] : cases) {
    // Adding a half below turns the cut to whole pixels into rounding to the nearest one.
    const Point mark = *MapPointThroughSides(*BuildPhotoToUprightMap(mode, page, kUpright), {200, 60});
    EXPECT_EQ(test::PixelAt(warped, mark.x + 0.5, mark.y + 0.5), (Bgr{0, 0, 0}));
    // The canvas is 330 wide, so 329 is its last column. It lies right of the upright page, which
    // ends at 310, and still shows the photo; the fill begins at 330, since the result is larger
    // than the canvas.
    EXPECT_EQ(test::PixelAt(warped, 329, 200), (Bgr{200, 200, 200}));
    EXPECT_EQ(test::PixelAt(warped, 330, 200), canvas.fill);
  }
}

// With a homography that only shifts, the straight page is the target moved, so the two curved warps must find the
// same positions; they do only when their curve searches start alike. Every side bows, since only the crossing of two
// bowed sides is searched step by step from a start.
TEST(Warps, BendThroughAShiftAsTheCurvesWarpBends) {
  constexpr Size kWide{900, 700};
  const TetragonSides sides{{2e-4, -0.2, 520}, {-1.5e-4, 0.2, 777.5}, {1e-4, -0.1, 382.75}, {-1.2e-4, 0.116, 635.3}};
  const PhotographedPage page{sides, *ComputeCornersFromSides(sides, kWide, SideLine::kFitted)};
  constexpr Point kShift{440, 330};
  Tetragon target = page.corners;
  // Taking the shift off the target is what lets the homography, which adds it again, lead exactly
  // onto the page corners.
  MovePoints(target, [&](Point point) { return point - kShift; });
  const Homography shift{1, 0, kShift.x, 0, 1, kShift.y, 0, 0, 1};
  for (const PixelFormat format : {PixelFormat::kGray, PixelFormat::kBgr}) {
    // Random pixels make a small difference in position visible, which an even photo would hide.
    const Image photo = test::RandomImage(kWide, format, 5);
    const WarpCanvas canvas{{450, 360}, {7, 7, 7}};
    const Image by_curves = *RectifyTetragonByCurves(photo, page.sides, target, canvas);
    const Image through_shift = *RectifyTetragonByHomographyAndCurves(photo, page, target, shift, canvas);
    EXPECT_TRUE(test::SamePixels(by_curves, through_shift)) << static_cast<int>(format);
  }
}

// Only the three bytes of a colour are drawn; the fourth keeps, pixel by pixel, what the photo had there.
TEST(Warps, KeepTheSpareByteOfEachPixelUnderAColouredFill) {
  Image photo(kPhoto, PixelFormat::kBgrx, {100, 100}, 200);
  // The value depends on the place and wraps at 256: at (350, 250) it is 350 + 750 = 1100, stored
  // as 76. A byte taken from another place would therefore mostly differ.
  for (int y = 0; y < photo.height(); ++y) {
    for (int x = 0; x < photo.width(); ++x) photo.pixel(x, y)[3] = static_cast<uint8_t>(x + 3 * y);
  }
  const Image warped = *RectifyTetragonByHomography(photo, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {{40, 30}, {1, 2, 3}});
  // One point lies inside the drawn 40 by 30 area, one to its right, one below it and one beyond
  // both edges.
  for (const auto [x, y] : {PixelPoint{10, 10}, PixelPoint{100, 10}, PixelPoint{10, 200}, PixelPoint{350, 250}}) {
    const uint8_t* pixel = warped.pixel(x, y);
    const bool drawn = x < 40 && y < 30;
    const Bgr expected = drawn ? Bgr{200, 200, 200} : Bgr{1, 2, 3};
    EXPECT_EQ((Bgr{pixel[0], pixel[1], pixel[2]}), expected) << x << "," << y;
    EXPECT_EQ(pixel[3], static_cast<uint8_t>(x + 3 * y)) << x << "," << y;
  }
}

// A colour that the caller has to measure is asked for only when some position of the area falls outside the photo,
// and then only once; it takes the place of the fill there and nowhere else. The bilinear samples need the next row
// and column too, so the photo's last row and column count as outside. A fourth byte keeps the photo's under the
// measured colour as under a coloured fill.
TEST(Warps, MeasureTheColourBeyondThePhotoOnlyWhereItShows) {
  constexpr Bgr kMeasured{1, 2, 3};
  const auto spare = [](int x, int y) { return static_cast<uint8_t>(x + 3 * y); };
  for (const PixelFormat format : {PixelFormat::kGray, PixelFormat::kBgr, PixelFormat::kBgrx}) {
    Image photo(kPhoto, format, {100, 100}, 200);
    if (format == PixelFormat::kBgrx) {
      for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x) photo.pixel(x, y)[3] = spare(x, y);
      }
    }
    const auto keeps_spare = [&](ImageView warped, int x, int y) {
      return format != PixelFormat::kBgrx || warped.pixel(x, y)[3] == spare(x, y);
    };
    // Only a coloured fill leaves the fourth byte to the photo.
    const Bgr fill = format == PixelFormat::kBgrx ? Bgr{9, 8, 7} : Bgr{9, 9, 9};
    int measured = 0;
    WarpCanvas canvas{{40, 30}, fill};
    // The callback refers to the counter, which runs on across the three warps below; the expected
    // values 0, 1 and 2 are totals.
    canvas.fill_outside_photo = [&] {
      ++measured;
      return kMeasured;
    };
    const auto shifted = [&](double dx, double dy) {
      return *RectifyTetragonByHomography(photo, {1, 0, dx, 0, 1, dy, 0, 0, 1}, canvas);
    };
    // A gray photo has one byte per pixel and takes the first component, so {1, 2, 3} reads back
    // as 1 in all three.
    const Bgr measured_here = format == PixelFormat::kGray ? Bgr{1, 1, 1} : kMeasured;

    // The farthest position is (39 + 359, 29 + 269) = (398, 298). Its next column and row, 399 and
    // 299, are the last of the photo, so nothing falls outside.
    const Image inside = shifted(kPhoto.width - 41, kPhoto.height - 31);
    EXPECT_EQ(measured, 0) << static_cast<int>(format);
    EXPECT_EQ(test::PixelAt(inside, 39, 29), (Bgr{200, 200, 200}));
    EXPECT_EQ(test::PixelAt(inside, 40, 29), fill);

    // One pixel further right, column 39 reads from 399, which has no next column. Column 38 reads
    // from 398 and still shows the photo.
    const Image past_edge = shifted(kPhoto.width - 40, kPhoto.height - 31);
    EXPECT_EQ(measured, 1) << static_cast<int>(format);
    EXPECT_EQ(test::PixelAt(past_edge, 38, 29), (Bgr{200, 200, 200}));
    for (const int y : {0, 15, 29}) {
      EXPECT_EQ(test::PixelAt(past_edge, 39, y), measured_here) << y;
      EXPECT_TRUE(keeps_spare(past_edge, 39, y)) << y;
    }
    EXPECT_EQ(test::PixelAt(past_edge, 40, 29), fill);
    EXPECT_EQ(test::PixelAt(past_edge, 5, 100), fill);

    // Column 0 reads from -0.5 and counts as outside, while column 1 reads from 0.5, between two
    // real columns.
    const Image before_origin = shifted(-0.5, 0);
    EXPECT_EQ(measured, 2) << static_cast<int>(format);
    EXPECT_EQ(test::PixelAt(before_origin, 0, 10), measured_here);
    EXPECT_TRUE(keeps_spare(before_origin, 0, 10));
    EXPECT_EQ(test::PixelAt(before_origin, 1, 10), (Bgr{200, 200, 200}));
  }
}

TEST(Warps, EndWhereAColumnCannotBeMapped) {
  const Image photo(kPhoto, PixelFormat::kGray, {100, 100}, 200);
  // The divisor is 1 - x / 64 and reaches zero at column 64. A canvas 400 wide includes that
  // column and fails; one 60 wide ends at 59, where the divisor is still 5 / 64.
  const Homography beyond_horizon{1, 0, 0, 0, 1, 0, -1.0 / 64, 0, 1};
  EXPECT_EQ(RectifyTetragonByHomography(photo, beyond_horizon, {kPhoto, {9, 9, 9}}).status(), kDegenerate);
  EXPECT_TRUE(RectifyTetragonByHomography(photo, beyond_horizon, {{60, 300}, {9, 9, 9}}).ok());
}

// Each warp is two steps for the caller; the homography alone is not stopped between them.
TEST(Warps, ReportTwoStepsAndStopWhenAsked) {
  const PhotographedPage page = BowedPage();
  const Image photo(kPhoto, PixelFormat::kGray, {100, 100}, 200);
  const Homography to_photo = *ComputeHomographyFromCorners({.from = kUpright, .to = page.corners});
  Vector<int> percents;
  volatile int abort = 0;
  // The hook is a plain function with a number for its data, so the lambda captures nothing and
  // gets the vector's address through that number. The vector and the abort flag have to outlive
  // the Progress that uses them.
  const auto record = [](int percent, intptr_t data) {
    reinterpret_cast<Vector<int>*>(data)->push_back(percent);
    return 0;
  };
  const CallerHooks hooks{record, reinterpret_cast<intptr_t>(&percents), &abort};
  const auto warp = [&](int kind, Progress& progress) {
    const WarpCanvas canvas{{330, 270}, {}, &progress};
    return kind == 0   ? RectifyTetragonByCurves(photo, page.sides, kUpright, canvas).status()
           : kind == 1 ? RectifyTetragonByHomography(photo, to_photo, canvas).status()
                       : RectifyTetragonByHomographyAndCurves(photo, page, kUpright, to_photo, canvas).status();
  };
  for (const int kind : {0, 1, 2}) {
    percents.clear();
    abort = 0;
    // Three of ten steps count as done already, so the two steps of a warp report 40 and 50.
    Progress progress(hooks, 3, 10);
    EXPECT_EQ(warp(kind, progress), kOk);
    EXPECT_EQ(percents, (Vector<int>{40, 50}));
    abort = 1;
    percents.clear();
    EXPECT_EQ(warp(kind, progress), kAborted);
    // With the abort flag set, the homography alone still reports both its steps before it returns
    // kAborted; the other two kinds end after the first.
    EXPECT_EQ(Count(percents), kind == 1 ? 2 : 1) << kind;
  }
}

TEST(InputCoordinateMap, UndoesRectificationTurnAndCuts) {
  const PhotographedPage page = BowedPage();
  GeometricResults results;
  results.page = {.rect_dev_corrected = true,
                  .Found_Bands = true,
                  .Found_Band = {7, 0, 9, 0},
                  .sides = page.sides,
                  .lms = page.corners,
                  .lms_current = kUpright};
  // The record has to be valid, since turning the results passes over barcodes that are not.
  results.barcodes = {{.valid = true}};
  results.barcodes[0].reading_start =
      *MapPointThroughSides(*BuildPhotoToUprightMap({true, true}, page, kUpright), {200, 60});
  // The outline goes through the same turn, scale and shift as the barcode. The map back is worked
  // out from where the corners are now, so a move applied to one of them alone would break it.
  RotateAllResultsQuarterTurns(Turn::kQuarter, {320, 260}, results);
  ScaleAllResults(2, 2, results);
  ShiftAllResults(-5, 3, results);

  // The outline has to be moved to the input image before the map is built from it; without this
  // step the result would lack the band that was cut off.
  ShiftOutlineToInputImage(results.page);
  // The turned page of 260 by 320, scaled by 2, gives the size 520 by 640.
  const auto map = BuildInputCoordinateMap(results.page, {kPhoto, {520, 640}, Turn::kQuarter});
  // The spot began at (200, 60) in the photo, and the band found adds 7 and 9, which makes (207,
  // 69).
  EXPECT_LT(ComputePointDistance(*MapPointToInputImage(*map, results.barcodes[0].reading_start), {207, 69}), 0.01);
  // Orientations run from 1 to 4, so one quarter turn past 4 wraps to 1.
  EXPECT_EQ(AddQuarterTurnsToOrientation(*map, 4), 1);
}

TEST(GeometricResults, AQuarterTurnSwapsWhatRunsAlongAnAxis) {
  GeometricResults results;
  results.barcodes = {{.reading_start = {10, 5}, .reading_end = {100, 5}, .valid = true}, {.reading_end = {100, 5}}};
  results.text_lines.Lines = {{.Orientation = TextOrientation::kHorizontal, .Words = {{ToTetragon({0, 0, 9, 4})}}}};
  results.holes.entries = {{.box = {10, 20, 30, 26}, .half_width = 10, .half_height = 3}};
  RotateAllResultsQuarterTurns(Turn::kQuarter, {200, 100}, results);
  // In an image 200 wide the turn takes (x, y) to (y, 199 - x). The ends (10, 5) and (100, 5)
  // become (5, 189) and (5, 99), so the code now reads upwards.
  EXPECT_EQ(results.barcodes[0].orientation, BarcodeOrientation::kBottomToTop);
  // The second record is not marked valid and keeps its old position.
  EXPECT_EQ(results.barcodes[1].reading_end, (Point{100, 5}));
  EXPECT_EQ(results.text_lines.Lines[0].Orientation, TextOrientation::kVertical);
  EXPECT_EQ(results.text_lines.Lines[0].Words[0].Box, ToTetragon({0, 190, 4, 199}));
  // The x range 10 to 30 becomes the y range 199 - 30 = 169 to 199 - 10 = 189, and the two half
  // sizes change places with it.
  EXPECT_EQ(results.holes.entries[0].box, (Rect{20, 169, 26, 189}));
  EXPECT_EQ(results.holes.entries[0].half_height, 10);
}

// A longer reading of a barcode finds the record by its centre, so the centre and the anchor must go where the
// corners go, and the lengths must follow a scale.
TEST(GeometricResults, MoveEveryPointOfABarcode) {
  // One way of moving the results, with the anchor, centre and lengths expected after it. The name
  // is printed on failure to tell which move went wrong.
  struct Case {
    const char* move;
    std::function<void(GeometricResults&)> apply;
    PixelPoint anchor, centre;
    int width, height;
  };
  const Case cases[] = {
      {"turn",
       [](GeometricResults& r) {
         // The turn takes (100, 80) to (80, 399 - 100) = (80, 299). Width and height stay at 200
         // and 60, because they belong to the code and not to the image axes.
         RotateAllResultsQuarterTurns(Turn::kQuarter, {400, 200}, r);
       },
       {80, 299},
       {80, 199},
       200,
       60},
      {"deskew",
       [](GeometricResults& r) {
         r.page.deskew = {.ShiftX = 10, .ShiftY = 20};
         DeskewAllResults(r);
       },
       {110, 100},
       {210, 100},
       200,
       60},
      {"scale", [](GeometricResults& r) { ScaleAllResults(2, 0.5, r); }, {200, 40}, {400, 40}, 400, 30},
      {"shift", [](GeometricResults& r) { ShiftAllResults(-5, 3, r); }, {95, 83}, {195, 83}, 200, 60},
  };
  for (const Case& c : cases) {
    GeometricResults results;
    const BarcodeRecord read{.anchor = {100, 80},
                             .width = 200,
                             .height = 60,
                             .reading_start = {100, 80},
                             .reading_end = {300, 80},
                             .orientation = BarcodeOrientation::kLeftToRight,
                             .valid = true,
                             .corners = ToTetragon({100, 50, 300, 110}),
                             .centre = {200, 80}};
    BarcodeRecord given = read;
    // An external record carries no anchor. Its zero has to stay zero under every move, although
    // its centre moves like any other; a shift would otherwise turn it into (-5, 3).
    given.anchor = {};
    given.external = true;
    results.barcodes = {read, given};
    c.apply(results);
    EXPECT_EQ(results.barcodes[0].anchor, c.anchor) << c.move;
    EXPECT_EQ(results.barcodes[0].centre, c.centre) << c.move;
    EXPECT_EQ(results.barcodes[0].width, c.width) << c.move;
    EXPECT_EQ(results.barcodes[0].height, c.height) << c.move;
    EXPECT_EQ(results.barcodes[1].anchor, (PixelPoint{})) << c.move;
    EXPECT_EQ(results.barcodes[1].centre, c.centre) << c.move;
  }
}

TEST(RectificationTarget, SnapsToANearAspectInEitherPlacement) {
  const Tetragon corners = ToTetragon({0, 0, 100, 150});
  const Point centre = *IntersectLinesThroughPoints(corners);
  EXPECT_EQ(centre, (Point{50, 75}));
  const auto upright = ComputeRectificationTarget(TargetPlacement::kUpright, 0.7, corners, centre, centre);
  const auto turned = ComputeRectificationTarget(TargetPlacement::kKeepTurn, 0.7, corners, centre, centre);
  // The measured aspect is 100 / 150 = 0.667, close enough to 0.7 to snap. The area stays about
  // the same: 102 * 146 = 14892 against 15000, and 102 / 146 is 0.699.
  EXPECT_EQ(upright.size, (Size{102, 146}));
  EXPECT_LT(test::CornerError(upright.target_corners, turned.target_corners), 1);
  // An aspect of 0.3 is too far from 0.667, so the measured size is kept.
  EXPECT_EQ(ComputeRectificationTarget(TargetPlacement::kUpright, 0.3, corners, centre, centre).size, (Size{100, 150}));
}

TEST(CameraPose, RecoversTheAspectOfATiltedPage) {
  Tetragon corners = ToTetragon({-105, -70, 105, 70});
  // The factor 400 is pixels per sensor unit, 2000 / 5 and 1500 / 3.75, and the offset moves the
  // sensor's middle to the middle of the image. Other values would not fit the camera described in
  // the next call.
  MovePoints(corners, [](Point corner) { return ProjectPointOntoSensor({20, 5, 4}, corner) * 400 + Point{1000, 750}; });
  const PoseEstimate estimate = EstimateCameraPose({4, 5, 3.75}, {2000, 1500}, corners);
  EXPECT_NEAR(estimate.pose.pitch, 20, 0.2);
  // The page is 210 wide and 140 high, hence 2 / 3.
  EXPECT_NEAR(estimate.aspect, 2.0 / 3, 0.005);
}

TEST(CameraPose, StopsOnCornersThatShowNoAngle) {
  // The first set is a single point and the second a page without height. Neither tells an angle,
  // and the estimate still has to end with finite numbers.
  for (const Tetragon& corners : {Tetragon{{500, 400}, {500, 400}, {500, 400}, {500, 400}},
                                  Tetragon{{100, 100}, {900, 100}, {100, 100}, {900, 100}}}) {
    const PoseEstimate estimate = EstimateCameraPose({4, 5, 3.75}, {1000, 800}, corners);
    EXPECT_TRUE(std::isfinite(estimate.pose.pitch) && std::isfinite(estimate.pose.roll));
    EXPECT_TRUE(std::isfinite(estimate.max_corner_deviation));
  }
}

TEST(OutlineOperations, WhitenByWholeBytes) {
  Image image({80, 3}, PixelFormat::kBitonal, {100, 100});
  WhitenOutsideTetragon(image, ToTetragon({20, 0, 60, 1}));
  // A bitonal byte holds eight pixels. Bytes 3 to 5, columns 24 to 47, stay dark on rows 0 and 1,
  // which makes 3 * 8 * 2 = 48. The second count finds the same 48 inside that box, so there are
  // none elsewhere.
  EXPECT_EQ(test::CountDarkPixels(image, image.bounds()), 48);
  EXPECT_EQ(test::CountDarkPixels(image, {24, 0, 47, 1}), 48);
}

TEST(ScannerBackground, IsPaintedOnlyWhenDarkEvenAndUnlikeThePage) {
  const ScannerBkgInfo backing{true, 24, 500, {10, 12, 15}, {20, 22, 25}, {40, 42, 45}};
  // One step in a single component, 54 against 53, decides whether the page is different enough
  // from the backing.
  EXPECT_FALSE(ScannerFillBlocked({}, backing, {48, 50, 54}));
  EXPECT_TRUE(ScannerFillBlocked({}, backing, {48, 50, 53}));
  // A page of 200s is far from this backing, yet both settings block the fill, so the setting can
  // decide regardless of the page.
  EXPECT_TRUE(ScannerFillBlocked({.background_difference = 15}, backing, {200, 200, 200}));
  EXPECT_TRUE(ScannerFillBlocked({.background_difference = 103}, backing, {200, 200, 200}));

  Image scan({60, 60}, PixelFormat::kGray, {200, 200}, 50);
  test::FillBox(scan, {20, 20, 39, 39}, {51, 51, 51});
  const Image mask = *BuildScannerBackgroundMask({}, scan, backing);
  // Gray 50 counts as background and 51 does not. The patch is 20 by 20, and its dark area in the
  // mask is one pixel smaller on every side.
  EXPECT_EQ(test::CountDarkPixels(mask, mask.bounds()), 18 * 18);
}

}  // namespace
}  // namespace yelm
