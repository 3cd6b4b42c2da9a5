/*
 * Compares turned images sample by sample with the mapping of single points, and that mapping with
 * coordinates worked out by hand, so that both share one direction. The other tests check that
 * corners are renamed after a free rotation and that shears undo a small skew.
 */
#include "imaging/geometry/tetragon.h"
#include "imaging/turning/point_turns.h"
#include "imaging/turning/quarter_turns.h"
#include "per_pixel.h"

namespace yelm::test {
namespace {

TEST(QuarterTurns, MovePixelsAsTheyMovePoints) {
  ForEachRandomImage(kAllFormats, [](ImageView image) {
    for (const Turn turn : {Turn::kNone, Turn::kQuarter, Turn::kHalf, Turn::kThreeQuarters}) {
      const Size size = Turned(image.size(), turn);
      // Each sample of the result is looked up in the source, so the turn is inverted and the size
      // is the turned one, in which {x, y} lies.
      EXPECT_TRUE(HasSamples(RotateImageQuarterTurns(image, turn), size, [&](int x, int y, int c) {
        const PixelPoint from = MapIntPointQuarterTurn({x, y}, Inverse(turn), size);
        return SampleAt(image, from.x, from.y, c);
      }));
    }
    Image flipped = CopyImageRecord(image);
    FlipImageVertically(flipped);
    EXPECT_TRUE(SamePixels(flipped, FlippedVertically(image)));
    MirrorImageHorizontally(flipped);
    EXPECT_TRUE(SamePixels(flipped, RotateImage180(image)));
  });
}

TEST(QuarterTurns, GoCounterClockwiseAndSwapResolutions) {
  // One quarter gives x = 20 and y = 99 - 10 = 89; three quarters give x = 49 - 20 = 29 and y =
  // 10.
  EXPECT_EQ(MapPointQuarterTurn({10, 20}, TurnOfDegrees(90), {100, 50}), (Point{20, 89}));
  EXPECT_EQ(MapPointQuarterTurn({10, 20}, TurnOfDegrees(270), {100, 50}), (Point{29, 10}));
  EXPECT_EQ(TurnOfDegrees(45), Turn::kNone);
  EXPECT_EQ(RotateImage90(Image({3, 2}, PixelFormat::kGray, {300, 200})).resolution(), (Resolution{200, 300}));
  for (const Turn turn : {Turn::kQuarter, Turn::kHalf, Turn::kThreeQuarters}) {
    EXPECT_EQ(MapTetragonQuarterTurn(ImageCorners({100, 50}), turn, {100, 50}), ImageCorners(Turned({100, 50}, turn)));
  }
}

TEST(RotatedCorners, AreNamedAfterWhereTheyLie) {
  // No step lands on 45 or 135 degrees, where neither pair of edges is clearly the top and bottom.
  for (int degrees = -170; degrees < 180; degrees += 20) {
    const Tetragon turned = RotateTetragonCorners({.degrees = 1.0 * degrees}, ImageCorners({101, 51}));
    const Point top = turned.top_right - turned.top_left;
    const Point left = turned.bottom_left - turned.top_left;
    EXPECT_GT(top.x, std::abs(top.y)) << degrees;
    EXPECT_GT(left.y, std::abs(left.x)) << degrees;
  }
}

TEST(RotatedCorners, AreStraightenedByShears) {
  for (const double degrees : {-1.0, 1.0}) {
    const Tetragon upright = ImageCorners({401, 601});
    const Tetragon skewed = RotateTetragonCorners({.degrees = -degrees, .shift = {50, 70}}, upright);
    EXPECT_LT(CornerError(TransformTetragonCorners({degrees, {}, 400, true}, skewed), upright), 0.5);
  }
}

}  // namespace
}  // namespace yelm::test
