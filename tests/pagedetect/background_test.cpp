/*
 * Tests the statistics by which the backing behind a page is told from paper, from ranked levels
 * in a small window up to a model of the whole image. Window ranks are compared with plain
 * sorting, and the other tests use made-up counts or drawn images with known levels. The same kind
 * of colour statistics serves the threshold, the row scans and the model, so they can be tried
 * separately here.
 */
#include <gtest/gtest.h>

#include <vector>

#include "made_up_outlines.h"
#include "pagedetect/background/background_model.h"
#include "pagedetect/background/background_window.h"
#include "pagedetect/background/band_statistics.h"
#include "pagedetect/background/level_statistics.h"

namespace yelm {
namespace {

using test::PlainImage;

std::array<int, 3> RanksBySorting(ImageView image, PixelPoint centre, int channel, bool trimmed) {
  std::vector<std::array<int, 3>> columns;
  for (int x = centre.x - 3; x <= centre.x + 3; ++x) {
    columns.push_back({image.pixel(x, centre.y - 1)[channel], image.pixel(x, centre.y)[channel],
                       image.pixel(x, centre.y + 1)[channel]});
  }
  // Trimming drops the column with the lowest maximum and then, from the six left, the one with
  // the highest minimum. That leaves 15 levels with the median at index 7; untrimmed there are 21.
  if (trimmed) {
    columns.erase(std::ranges::min_element(columns, {}, [](const auto& column) { return std::ranges::max(column); }));
    columns.erase(std::ranges::max_element(columns, {}, [](const auto& column) { return std::ranges::min(column); }));
  }
  std::vector<int> levels;
  for (const auto& column : columns) levels.insert(levels.end(), column.begin(), column.end());
  std::ranges::sort(levels);
  return trimmed ? std::array{levels[2], levels[7], levels[12]} : std::array{levels[5], levels[9], levels[15]};
}

TEST(WindowRanks, AgreeWithSorting) {
  Image ties = PlainImage({300, 3}, PixelFormat::kBgrx, 254);
  test::AddNoise(ties, 2);
  const Image noise = test::RandomImage({300, 3}, PixelFormat::kBgr);
  const auto listed = [](WindowRanks ranks) { return std::array{ranks.low, ranks.median, ranks.high}; };
  for (const ImageView image : {ImageView(ties), ImageView(noise)}) {
    // The window reaches three columns to each side, so 3 and 296 are the outermost centres.
    for (int x = 3; x < 297; ++x) {
      EXPECT_EQ(listed(RankNeighbourhood7x3(image, {x, 1})[x % 3]), RanksBySorting(image, {x, 1}, x % 3, false));
      EXPECT_EQ(listed(RankTrimmedWindow(image, {x, 1})[x % 3]), RanksBySorting(image, {x, 1}, x % 3, true));
    }
  }
}

// The percentile points of the band statistics and of the border bands' variation are one rule: the first level at
// which the running count reaches the bound, and the top level for a bound beyond the counts.
TEST(LevelStatistics, APercentilePointIsWhereTheRunningCountReachesItsBound) {
  LevelCounts counts{};
  counts[10] = 3;
  counts[20] = 5;
  const struct {
    int64_t bound;
    int level;
  } cases[] = {{0, 0}, {1, 10}, {3, 10}, {4, 20}, {8, 20}, {9, 255}};
  // The running count is 3 at level 10 and 8 at level 20, so a bound of 4 is first met at 20 and a
  // bound of 9 not at all.
  for (const auto& [bound, level] : cases) EXPECT_EQ(FirstLevelReaching(counts, bound), level) << bound;
}

TEST(BackgroundWindow, TheThresholdFollowsTheBackingsBrightness) {
  PageDetectSettings settings;
  EXPECT_EQ(SelectErrorSumThreshold(settings, SetUniformBackgroundStats(129), 24), 60);
  EXPECT_EQ(SelectErrorSumThreshold(settings, SetUniformBackgroundStats(128), 8), 96);
  settings.window.prorate_brightness.enabled = true;
  EXPECT_EQ(SelectErrorSumThreshold(settings, SetUniformBackgroundStats(127), 8), 77);
}

TEST(BackgroundWindow, BlankPaperDiffersFromATexturedBrightBacking) {
  const Image paper = PlainImage({40, 3}, PixelFormat::kGray, 255);
  BackgroundColourStats backing = SetUniformBackgroundStats(255);
  backing.channels[0].spread = {2, 3, 4};
  // The paper is as bright as the backing, but flat where the backing has a spread. It counts as
  // different at once while the second limit is 250, and no longer when that limit is 255. A scan
  // that finds nothing returns 30 going forward and 10, one before its last column 11, going back.
  EXPECT_EQ(ScanRowForward(paper, {10, 1}, 30, backing, {56, 250}), 10);
  EXPECT_EQ(ScanRowForward(paper, {10, 1}, 30, backing, {56, 255}), 30);
  EXPECT_EQ(ScanRowBackward(paper, {30, 1}, 11, backing, {56, 255}), 10);
}

TEST(BackgroundModel, CornersThatThePageCoversAreVotedOut) {
  for (const PixelFormat format : {PixelFormat::kGray, PixelFormat::kBgr}) {
    Image image = PlainImage({600, 600}, format, 20);
    // With the box below, paper covers both top corners, while 30 rows of backing remain at the
    // bottom. The model has to settle on the backing with two corners of each kind.
    test::FillBox(image, {0, 0, 569, 569}, {230, 230, 230});
    test::FillBox(image, {500, 0, 599, 59}, {230, 230, 230});
    test::AddNoise(image, 2);
    EXPECT_NEAR(BuildBackgroundColourModel(image, false, {}).brightness(), 20, 2);
  }
}

TEST(BackgroundModel, WithoutATrustedCornerTheSettingsDecide) {
  const Image noise = test::RandomImage({100, 100}, PixelFormat::kGray);
  PageDetectSettings settings;
  EXPECT_EQ(BuildBackgroundColourModel(noise, false, settings).brightness(), 255);
  settings.background.original = {60, {10, 10, 10}, {50, 50, 50}};
  // The result lies halfway between the given 10 and 50.
  EXPECT_EQ(BuildBackgroundColourModel(noise, false, settings).brightness(), 30);
  EXPECT_EQ(CornerWindowSide(32), 10);
}

TEST(BackgroundModel, APatchLiesBesideItsPointAndInsideTheImage) {
  Image image = PlainImage({100, 100}, PixelFormat::kGray, 40);
  test::FillBox(image, {50, 0, 99, 99}, {200, 200, 200});
  // The image changes level at x = 50, so a patch that strayed across its point would mix 40 with
  // 200.
  EXPECT_EQ(MeasureBackgroundNearPoint(image, {50, 0}, Side::kLeft).channels[0].median.max, 40);
  EXPECT_EQ(MeasureBackgroundNearPoint(image, {50, 0}, Side::kRight).channels[0].median.min, 200);
  EXPECT_EQ(MeasureBackgroundNearPoint(image, {0, 99}, Side::kBottom).brightness(), 40);
}

TEST(BandStatistics, DescribeTheBackingAroundThePage) {
  const test::Scan scan =
      test::SmallScan(PixelFormat::kBgr, {.skew_degrees = 4, .border = 90, .backing = {30, 50, 70}});
  const BandStatistics band = ComputeBackgroundBandStatistics(scan.image, scan.corners, 24, 0);
  EXPECT_NEAR(band.sample_count, 1100, 300);
  ScannerBkgInfo info;
  FillScannerBkgInfo(band, 24, info);
  EXPECT_TRUE(info.Scanner_Bkg_Is_Black);
  // The backing is listed as blue, green, red, so 70 is the red level.
  EXPECT_NEAR(info.median[kRed], 70, 1);
  EXPECT_NEAR(info.min[kBlue], 26, 2);
  EXPECT_NEAR(info.max[kGreen], 54, 2);

  const BandStatistics none = ComputeBackgroundBandStatistics(scan.image, ImageCorners(scan.image.size()), 24, 0);
  // A page that fills the image leaves no band to sample, and -999 then stands for a range that
  // was not measured.
  EXPECT_EQ(none.sample_count, 0);
  EXPECT_EQ(none.channels[0].cell_median_range, -999);
}

}  // namespace
}  // namespace yelm
