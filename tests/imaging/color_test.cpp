/*
 * Checks the colour code: conversion to gray and planes, stretching of contrast, level statistics
 * inside tetragons, clustering of dominant colours, and colour distance. Conversions are compared
 * with a formula for each pixel of random images. The others mostly use TwoTones, a flat sheet
 * with one band of ink, so that expected levels and counts can be worked out by hand. Colours are
 * written blue, green, red throughout.
 */
#include "core/arithmetic.h"
#include "imaging/color/color_distance.h"
#include "imaging/color/conversions.h"
#include "imaging/color/dominant_colors.h"
#include "imaging/color/normalisation.h"
#include "imaging/color/planes.h"
#include "imaging/color/tetragon_levels.h"
#include "imaging/geometry/tetragon.h"
#include "per_pixel.h"

namespace yelm::test {
namespace {

TEST(Conversions, WeighAndThresholdEveryPixel) {
  ForEachRandomImage(kSampleFormats, [](ImageView image) {
    // The weights need not add up to a fixed total: {0, 0, 3} takes red alone and the last set
    // sums to 1000.
    for (const GrayWeights weights :
         {kLuminanceWeights, kBalancedWeights, kAnalysisWeights, {0, 0, 3}, {114, 587, 299}}) {
      EXPECT_TRUE(Yields(ConvertImageToGray(image, weights), image.size(),
                         [&](int x, int y, int) { return weights.GrayOf(PixelAt(image, x, y).data()); }));
    }
    for (const int threshold : {0, 111, 256}) {
      EXPECT_TRUE(HasSamples(ThresholdImage(image, threshold), image.size(), [&](int x, int y, int) {
        // The weighted sum itself is compared with ten times the threshold, so no rounding to a
        // gray level can move a pixel across it. At threshold 0 nothing can be black.
        return kLuminanceWeights.SumOf(PixelAt(image, x, y).data()) < 10 * threshold ? kBlack : kWhite;
      }));
    }
  });
  EXPECT_EQ(ConvertImageToGray(RandomImage({4, 4}, PixelFormat::kBgr), {}).status(), kInvalidParameter);
}

TEST(Conversions, WidenSplitAndInvertWithoutLoss) {
  ForEachRandomImage(kAllFormats, [](ImageView image) {
    const auto same = [&](int x, int y, int c) { return SampleAt(image, x, y, c); };
    for (const PixelFormat format : {PixelFormat::kBgr, PixelFormat::kBgrx}) {
      // Widening to colour, splitting and merging must together change nothing, so the original
      // samples are the expected ones.
      const ColorPlanes planes = SplitColorPlanes(ConvertImageToColor(image, format));
      EXPECT_TRUE(
          HasSamples(MergeColorPlanes(planes[kBlue], planes[kGreen], planes[kRed], format), image.size(), same));
    }
    EXPECT_TRUE(
        HasSamples(CopyInvertedPixels(image), image.size(), [&](int x, int y, int c) { return 255 - same(x, y, c); }));
  });
}

// The band includes both of its end rows: height 30 gives rows 10 to 15, 100 gives 33 to 50 and
// 200 gives 66 to 100.
Image TwoTones(Size size, Bgr paper, Bgr ink) {
  Image image = FlatImage(size, PixelFormat::kBgr, paper);
  FillBox(image, {0, size.height / 3, size.width - 1, size.height / 2}, ink);
  return image;
}

TEST(Normalisation, MapsOverlappingRegionsOnceAndSkipsEmptyOnes) {
  Image image = TwoTones({100, 30}, {200, 150, 90}, {100, 50, 90});
  // Two regions overlap in columns 20 to 50, one lies outside the image, and two have their edges
  // reversed. The last would overflow if its width were computed in plain int.
  const Rect regions[] = {{0, 0, 50, 29}, {20, 0, 60, 29}, {500, 0, 600, 9}, {0, 29, 9, 0}, {INT_MAX, 0, INT_MIN, 0}};
  const StretchTargets targets{20, 220, 5};
  // Blue spans 100 to 200 and the targets 20 to 220, a gain of 200 / 100 = 2. A gain equal to the
  // limit leaves the image as it was, so the next call starts from the same pixels.
  EXPECT_EQ(NormalizeColorChannels(image, regions, targets, 2)->largest, 2);
  EXPECT_EQ(PixelAt(image, 30, 0), (Bgr{200, 150, 90})) << "the gain is not below the limit";
  ASSERT_TRUE(NormalizeColorChannels(image, regions, targets, 9).ok());
  // Column 30 lies in both regions. Mapped twice, 220 would become 260 and be held at 255. Red is
  // 90 everywhere and has no range to stretch, so it stays.
  EXPECT_EQ(PixelAt(image, 30, 0), (Bgr{220, 220, 90}));
  EXPECT_EQ(PixelAt(image, 64, 12), (Bgr{20, 20, 90}));
  EXPECT_EQ(PixelAt(image, 65, 12), (Bgr{100, 50, 90}));
  EXPECT_EQ(NormalizeColorChannels(image, {100, 227}, 9).status(), kDegenerate);
}

TEST(Normalisation, FollowsABackgroundThatDrifts) {
  Image line({400, 20}, PixelFormat::kGray, {300, 300});
  for (int x = 0; x < 400; ++x) {
    // The background climbs from 130 to 229 along the line, so no single mapping could bring it to
    // 240 at each column.
    for (int y = 0; y < 20; ++y) line.row(y)[x] = ClampToByte(y > 6 && y < 12 ? 40 : 130 + x / 4);
  }
  ASSERT_EQ(NormalizeColorChannelsByColumn(line, line.bounds(), 10, {}), kOk);
  for (const int x : {100, 200, 350}) {
    EXPECT_NEAR(line.row(0)[x], 240, 5);
    EXPECT_NEAR(line.row(9)[x], 15, 1);
  }
  // The bottom row keeps its old value, 130 + 200 / 4 = 180.
  EXPECT_EQ(line.row(19)[200], 180);
  EXPECT_EQ(NormalizeColorChannelsByColumn(line, {-5, -5, 3, 99}, 10, {}), kOk);
}

TEST(TetragonLevels, FindThePaperAndTheExtremes) {
  Image image = TwoTones({200, 200}, {201, 222, 243}, {30, 40, 50});
  // Black covers 121 of the 200 columns, yet the paper has to be found as the background.
  FillBox(image, {0, 0, 120, 199}, {});
  const Tetragon all = ImageCorners(image.size());
  EXPECT_EQ(BuildHistogramInShrunkTetragon(image, all, 10), (Bgr{201, 222, 243}));
  EXPECT_EQ(BuildHistogramInShrunkTetragon(InFormat(image, PixelFormat::kBitonal), all, 10), Bgr{});

  const Tetragon page = ToTetragon({128, 0, 199, 199});
  const LevelSummary channels = ComputeChannelPercentilesInTetragon(image, page, 8, {1, 3});
  // The three channels are judged together: 30 is the blue of the ink, 243 the red of the paper
  // and 201 its blue.
  EXPECT_EQ(std::tuple(channels.low, channels.high, channels.mode), std::tuple(30, 243, 201));
  const LevelSummary gray = BuildGrayHistogramInTetragon(image, page, 4, 8, {});
  EXPECT_EQ(std::tuple(gray.low, gray.high, gray.mode), std::tuple(40, 223, 223));
  EXPECT_FALSE(BuildGrayHistogramInTetragon(image, ToTetragon({0, 300, 99, 400}), 0, 8, {}).low);

  LevelCounts counts;
  const Image ink = InFormat(image, PixelFormat::kBitonal);
  // The mask lets only the black pixels of ink count, so the result is the level of the band and
  // not that of the larger paper.
  EXPECT_EQ(FindModeInMaskedTetragon(InFormat(image, PixelFormat::kGray), page, {.black = ink}, 8, counts), 40);

  const Result<Vector<Image>> cuts = BinarizeTetragonAtThresholds(image, page, Bytes{40, 41});
  EXPECT_EQ(CountDarkPixels((*cuts)[0], image.bounds()), 0);
  // Dark means strictly below the threshold, so ink at 40 appears only at 41. The band has 35
  // rows, and of the columns 128 to 199 one edge is not counted, which leaves 71.
  EXPECT_EQ(CountDarkPixels((*cuts)[1], image.bounds()), 71 * 35);
}

TEST(DominantColors, KeepLargeClustersThatAreNotDark) {
  Image image = TwoTones({100, 100}, {250, 250, 250}, {20, 30, 200});
  FillBox(image, {0, 80, 99, 95}, {10, 10, 10});
  FillBox(image, {0, 0, 99, 0}, {200, 0, 0});
  // The spans reach past both sides and must be clipped, or the total would exceed 100 * 100.
  const Vector<Span> rows(100, {-5, 500});
  const Result<DominantColors> colors = FindDominantColors(image, {}, rows, {.percentage = 5, .dark_limit = 60});
  // The blue line is 1 percent of the image and falls below 5; the band of {10, 10, 10} is large
  // enough but too dark. Paper and red ink remain.
  EXPECT_EQ(std::tuple(colors->total, colors->kept_count, colors->last_kept), std::tuple(10000, 2, 1));
  // The colour is the top of a cube cell 8 levels wide: 20 lies in 16 to 23, 30 in 24 to 31 and
  // 200 in 200 to 207.
  EXPECT_EQ(colors->clusters[1].color(), (Bgr{23, 31, 207}));
  // Only pixels that are black in the mask count: 18 rows of ink, 16 dark rows and the blue line,
  // 100 pixels each.
  EXPECT_EQ(FindDominantColors(image, InFormat(image, PixelFormat::kBitonal), rows, {})->total, 3500);
}

TEST(DominantColors, ClaimTheirBoxAndOneStepDownhill) {
  Vector<int> counts(kCubeCells);
  counts[CubeCellOf(80, 80, 80)] = 50;
  counts[CubeCellOf(80, 80, 96)] = 40;
  // counts is captured by reference, so the cell added further down is seen by the later call; the
  // labels start afresh each time.
  const auto clusters = [&](int radius) {
    Vector<int> labels(kCubeCells, kUnlabelledCell);
    return ClusterColorCube(counts, labels, 0, 10, radius);
  };
  EXPECT_EQ(clusters(1), 2);
  EXPECT_EQ(clusters(2), 1);
  // The two peaks are two cells apart. The new cell between them makes a falling slope of 50, 45,
  // 40, so even radius 1 reaches the second peak by one step beyond its box.
  counts[CubeCellOf(80, 80, 88)] = 45;
  EXPECT_EQ(clusters(1), 1);
}

TEST(ColorDistance, KnowsNeutralColours) {
  EXPECT_NEAR(ComputeLuvDistance({}, {255, 255, 255}), 100, 0.01);
  EXPECT_NEAR(ConvertRgbToLuv({0, 0, 255}).u, 175, 0.1);
  for (const Bgr color : {Bgr{200, 200, 200}, {250, 230, 250}}) EXPECT_TRUE(IsNeutralColor(color, {224, 164, 16}));
  // Equal channels are not enough: {100, 100, 100} is refused for being dark. A spread of 20
  // passes at 250, one of 50 does not.
  for (const Bgr color : {Bgr{200, 150, 200}, {250, 200, 250}, {100, 100, 100}}) {
    EXPECT_FALSE(IsNeutralColor(color, {224, 164, 16}));
  }
}

}  // namespace
}  // namespace yelm::test
