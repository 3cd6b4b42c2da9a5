/*
 * Checks image filters, border background detection, tone curves and region search. For random
 * images the expected value of a sample is recomputed by a plain formula, while small drawn scenes
 * test decisions such as what counts as background or as a dither patch. The formulas repeat the
 * integer truncation and the untouched borders of the filters, so a change of rounding or border
 * width fails here.
 */
#include "core/arithmetic.h"
#include "imaging/filters/background_maps.h"
#include "imaging/filters/convolution.h"
#include "imaging/filters/dither.h"
#include "imaging/filters/thin_edges.h"
#include "imaging/filters/tone_curves.h"
#include "imaging/marks/region_search.h"
#include "imaging/turning/quarter_turns.h"
#include "per_pixel.h"

namespace yelm::test {
namespace {

TEST(Convolution, BlursAndSharpensInsideABorder) {
  ForEachRandomImage(kSampleFormats, [](ImageView image) {
    // Builds the reference for a 3x3 kernel from its centre, edge and corner weights. The inner
    // lambda copies them, because it is still used after this call has returned and references
    // would dangle.
    const auto filtered = [&](int centre, int edge, int corner, int divisor) {
      return [=](int x, int y, int c) -> int {
        const auto at = [&](int dx, int dy) { return SampleAt(image, x + dx, y + dy, c); };
        // A border two pixels wide is copied unchanged, so an image less than five pixels wide or
        // high has no filtered pixel.
        if (!image.bounds().Grown(-2, -2).Contains(x, y)) return at(0, 0);
        return ClampToByte((centre * at(0, 0) + edge * (at(-1, 0) + at(1, 0) + at(0, -1) + at(0, 1)) +
                            corner * (at(-1, -1) + at(1, -1) + at(-1, 1) + at(1, 1))) /
                           divisor);
      };
    };
    // The weights sum to the divisor, which keeps flat areas as they are. Type 1 weighs the centre
    // 5 against -1 for the neighbours; type 4 gives 8/4 against -1/4, a milder effect.
    for (const int type : {1, 2, 4}) {
      EXPECT_TRUE(Yields(SharpenImage3x3(image, type), image.size(), filtered(4 + type, -1, 0, type)));
    }
    // Gray images from 16 columns on have other borders and rounding, which the next test covers.
    // The return leaves just this image, not the loop over the others.
    if (image.is_gray() && image.width() >= 16) return;
    EXPECT_TRUE(Yields(Convolve3x3(image), image.size(), filtered(4, 2, 1, 16)));
  });
}

TEST(Convolution, BlursWideGrayImagesAxisByAxis) {
  for (int width = 16; width <= 25; ++width) {
    const Image image = RandomImage({width, 5}, PixelFormat::kGray);
    // The blur works in blocks of eight columns: width 20 gives 23 / 8 * 8 = 16, so columns 16 to
    // 19 stay as they are, while width 21 gives 24 and just the last column is kept.
    const int blocks_end = (width + 3) / 8 * 8;
    EXPECT_TRUE(Yields(Convolve3x3(image), image.size(), [&](int x, int y, int) -> int {
      const auto down = [&](int at) {
        return (image.row(y - 1)[at] + 2 * image.row(y)[at] + image.row(y + 1)[at]) / 4;
      };
      if (y == 0 || y == 4 || x == width - 1 || x >= blocks_end) return image.row(y)[x];
      // Dividing by 4 once per axis truncates twice. Column sums of 3, 7 and 3 become 0, 1 and 0,
      // then 2 / 4 = 0, where a single division would give 20 / 16 = 1. The first column and the
      // last one of the blocks are blurred vertically alone.
      return x == 0 || x == blocks_end - 1 ? down(x) : (down(x - 1) + 2 * down(x) + down(x + 1)) / 4;
    })) << width;
  }
}

TEST(EdgeMap, ShowsStepsAndLevelsOutsideTheLimits) {
  const ChannelLimits limits{{230, 230, 230}, {240, 240, 240}};
  ForEachRandomImage(kSampleFormats, [&](ImageView image) {
    EXPECT_TRUE(Yields(ComputeEdgeMap(image, limits), image.size(), [&](int x, int y, int c) {
      if (!image.bounds().Grown(-1, -1).Contains(x, y)) return 255;
      const int level = SampleAt(image, x, y, c);
      const auto to = [&](int dx, int dy) { return std::abs(level - SampleAt(image, x + dx, y + dy, c)); };
      // The largest neighbour step or distance outside 230 to 240 darkens the map. A flat area at
      // 250 gives 255 - 10 = 245; inside the limits both level terms are zero or negative and drop
      // out.
      return 255 - std::max({to(-1, 0), to(1, 0), to(0, -1), to(0, 1), level - 240, 230 - level});
    }));
  });
}

TEST(BorderBackground, IsWhatTouchesTheBorder) {
  const ChannelLimits limits{{20, 30, 40}, {30, 40, 50}};
  Image scan = FlatImage({90, 60}, PixelFormat::kBgr, {25, 35, 45}, {20, 20});
  FillBox(scan, {10, 10, 79, 49}, {25, 35, 200});
  // This patch has the background colour but no connection to the border, so it has to stay part
  // of the foreground.
  FillBox(scan, {40, 20, 50, 30}, {25, 35, 45});
  // Dark pixels are the foreground. The box starts at 10, and a growth of 2 moves its edge in by
  // three pixels, to 13.
  EXPECT_EQ(FindBlackBoundingBox(*BuildBorderBackgroundMask(scan, limits, {.growth = 2})), (Rect{13, 13, 76, 46}));
  // Even without growth one pixel is lost per side: 70 by 40 becomes 68 by 38. The full count also
  // shows that the enclosed patch was not taken for background.
  EXPECT_EQ(CountDarkPixels(*BuildBorderBackgroundMask(scan, limits, {0, true}), scan.bounds()), 68 * 38);
  // A black line from the top to the bottom border makes this option find no background, so the
  // whole mask is dark.
  FillBox(scan, {30, 0, 30, 59}, {});
  EXPECT_EQ(CountDarkPixels(*BuildBorderBackgroundMask(scan, limits, {0, true}), scan.bounds()), 90 * 60);
}

TEST(ToneCurves, HaveTheirKnownPoints) {
  std::vector<int> lowered;
  for (int level = 0; level < 256; ++level) {
    // Collects the levels the table does not map to themselves. Just 19 of 256 differ, so a table
    // built with slightly different arithmetic is noticed.
    if (ToneCurveTable(100)[level] != level) lowered.push_back(level);
  }
  EXPECT_EQ(lowered, (std::vector{2, 3, 4, 6, 15, 16, 20, 23, 28, 33, 47, 55, 56, 58, 59, 79, 81, 84, 86}));

  const auto mapped = [](uint8_t level, auto change) {
    Image pixel({1, 1}, PixelFormat::kBgr, {}, level);
    change(pixel);
    return SampleAt(pixel, 0, 0, kRed);
  };
  const auto whiten = [](Image& image) { ApplyWhiteLevelCurve(image, 200); };
  // The level 200 itself stays fixed, while darker levels move down and brighter ones up.
  EXPECT_EQ(std::tuple(mapped(191, whiten), mapped(200, whiten), mapped(218, whiten)), std::tuple(172, 200, 255));
  EXPECT_EQ(mapped(128, [](Image& image) { AdjustToneByLevels(image, 50, 60); }), 74);
  // Mirrors the line above: 128 falls by 54 to 74, and 127 rises by 54 to 181.
  EXPECT_EQ(mapped(127, [](Image& image) { AdjustToneByLevels(image, 10, -99); }), 181);
  EXPECT_EQ(mapped(64, [](Image& image) { BlendWithDarkeningCurve(image, 1, 1); }), 48);
  EXPECT_EQ(mapped(64, [](Image& image) { BlendWithDarkeningCurve(image, 1, -1); }), 64);
}

TEST(ThinEdges, LoseTheirHaloOnAllFourSides) {
  // A step from 220 down to 40 that dips to 0 and 10 on its dark side; the dip is the halo.
  const uint8_t profile[] = {220, 220, 220, 220, 220, 220, 220, 130, 0, 10, 40, 40, 40, 40, 40, 40, 40};
  for (const Turn turn : {Turn::kNone, Turn::kQuarter, Turn::kHalf, Turn::kThreeQuarters}) {
    Image edge({Count(profile), 30}, PixelFormat::kBgr, {300, 300});
    for (int x = 0; x < edge.width(); ++x) FillBox(edge, {x, 0, x, 29}, {profile[x], profile[x], profile[x]});
    // Both calls together pin the measured share: it meets a limit of 33 but not one of 34.
    EXPECT_TRUE(MeasureThinStepShare(edge, {}, 4, 33));
    EXPECT_FALSE(MeasureThinStepShare(edge, {}, 4, 34));
    // Turning the edge presents the halo to the filter from four sides. Turning it back afterwards
    // lets one expectation serve them all.
    Image turned = RotateImageQuarterTurns(edge, turn);
    // Source and destination are the same image, so the filter must also work in place.
    ASSERT_EQ(RemoveThinEdgeArtifacts(turned, turned), kOk);
    const Image repaired = RotateImageQuarterTurns(turned, Inverse(turn));
    for (int x = 0; x < edge.width(); ++x) EXPECT_EQ(SampleAt(repaired, x, 15, 0), std::max<int>(profile[x], 40));
  }
}

TEST(Dither, IsBlurredWhereItCoversHalfAnInch) {
  for (const PixelFormat format : kSampleFormats) {
    Image page = FlatImage({320, 200}, format, {255, 255, 255}, {200, 200});
    for (int y = 40; y < 160; ++y) {
      // The start shifts by one on odd rows, which makes a checkerboard.
      for (int x = 24 + y % 2; x < 280; x += 2) {
        // At 200 dpi the left patch measures 120 pixels, or 0.6 inch, both ways. The right one has
        // 40 pixels, or 0.2 inch, and must keep its dots.
        if (x < 144 || (x >= 240 && y < 80)) FillBox(page, {x, y, x, y}, {});
      }
    }
    const Image smoothed = SmoothMarkedBlocks(page);
    // Half black and half white average 127.5, cut to 127.
    EXPECT_EQ(PixelAt(smoothed, 80, 100), (Bgr{127, 127, 127}));
    EXPECT_EQ(PixelAt(smoothed, 260, 60), Bgr{});
  }
}

TEST(Filters, StayInsideImagesOfAnySize) {
  ForEachRandomImage(kSampleFormats, [](ImageView image) {
    Image copy = SmoothMarkedBlocks(image);
    EXPECT_EQ(RemoveThinEdgeArtifacts(image, copy, {0, INT_MAX, INT_MAX}), kOk);
    EXPECT_FALSE(MeasureThinStepShare(image, {}, 0, 101));
    EXPECT_TRUE(BuildBorderBackgroundMask(image, {{}, {99, 99, 99}}, {INT_MAX, true, INT_MAX}).ok());
  });
}

TEST(RegionSearch, SplitsAtTheBestGapAndFindsDottedLines) {
  Image marks({40, 20}, PixelFormat::kGray, {200, 200});
  for (const Rect& box : {Rect{0, 0, 9, 9}, {12, 0, 15, 9}, {30, 8, 39, 19}}) FillBox(marks, box, {255, 255, 255});
  // The gap of 14 columns between 15 and 30 beats the one of two columns after the first box. The
  // first part is trimmed to its marks, hence the bottom at row 9.
  const std::optional<RegionSplit> split = SplitMarkedRegion(marks, marks.bounds(), 0);
  EXPECT_EQ(split->first, (Rect{0, 0, 15, 9}));
  // The region has 800 pixels and its parts 16 * 10 = 160 and 10 * 12 = 120. The split saves 520,
  // and a limit of exactly that much already refuses it.
  EXPECT_FALSE(SplitMarkedRegion(marks, marks.bounds(), 800 - 160 - 120));

  Image page({20, 300}, PixelFormat::kBitonal, {200, 200}, kWhite);
  for (int y = 80; y < 170; y += 10) FillBox(page, {9, y, 9, y + 2}, {});
  Image cells;
  ASSERT_EQ(MarkShortRunSequencesInColumns(page, cells), kOk);
  // Cells are 8 pixels wide and high: column 9 falls into cell 1, and the dashes from row 80 to
  // 162 into cells 10 to 20.
  EXPECT_TRUE(HasSamples(cells, {4, 39}, [](int x, int y, int) { return x == 1 && y >= 10 && y <= 20 ? 254 : 0; }));
}

}  // namespace
}  // namespace yelm::test
