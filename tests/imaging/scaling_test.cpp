/*
 * Compares the scaling routines with direct sums over the source pixels that a target pixel
 * covers. SumOfBox and Block supply these sums; for ratios that are not whole, the source is
 * treated as if its pixels were repeated, so the covered area again consists of whole cells. The
 * expectations also fix how each routine rounds, what size it chooses and which requests it
 * refuses. Later tests cover two-level images, padding or cutting to a target size and unequal
 * resolutions.
 */
#include "imaging/scaling/scaling.h"

#include <cmath>

#include "imaging/scaling/bitonal_scaling.h"
#include "imaging/scaling/fitting.h"
#include "per_pixel.h"

namespace yelm::test {
namespace {

// Over a box of the image as if each pixel were repeated `repeat` times.
int SumOfBox(ImageView image, const Rect& box, int channel, Size repeat = {1, 1}) {
  int sum = 0;
  for (int y = box.top; y <= box.bottom; ++y) {
    // Dividing by the repeat count leads back to the source: with 3 repeats, columns 0 to 2 read
    // pixel 0 and column 3 reads pixel 1.
    for (int x = box.left; x <= box.right; ++x) sum += SampleAt(image, x / repeat.width, y / repeat.height, channel);
  }
  return sum;
}

Rect Block(int x, int y, Size size) {
  // Edges are inclusive, hence the -1: Block(1, 0, {3, 2}) covers columns 3 to 5 and rows 0 to 1.
  return {x * size.width, y * size.height, (x + 1) * size.width - 1, (y + 1) * size.height - 1};
}

TEST(Scaling, WholeFactorsAverageBlocks) {
  ForEachRandomImage(kSampleFormats, [](ImageView image) {
    for (const int n : {2, 3, 4, 5, 6, 17}) {
      const auto mean = [&](int x, int y, int c) {
        // Blocks at the right and bottom may be cut off; their mean is taken over the pixels that
        // exist.
        const Rect block = Block(x, y, {n, n}).ClippedTo(image.bounds());
        const auto count = static_cast<int>(block.area());
        // Means round half up, except for incomplete blocks of factor 2, which truncate. Two
        // pixels with the sum 3 give 1 there, but (3 + 1) / 2 = 2 with larger factors.
        return (SumOfBox(image, block, c) + (n == 2 && count < 4 ? 0 : count / 2)) / count;
      };
      // Incomplete blocks are dropped by default. An image smaller than the factor then has no
      // size left, and Yields expects a refusal.
      EXPECT_TRUE(Yields(DownscaleImageByInteger(image, n), {image.width() / n, image.height() / n}, mean)) << n;
      const Size all{DivideRoundingUp(image.width(), n), DivideRoundingUp(image.height(), n)};
      EXPECT_TRUE(Yields(DownscaleImageByInteger(image, n, PartialBlocks::kKeep), all, mean)) << n;
    }
  });
}

TEST(Scaling, PassesAverageTheCoveredArea) {
  ForEachRandomImage(kSampleFormats, [](ImageView image) {
    const auto [width, height] = image.size();
    for (const int length : {1, 7, 30}) {
      // Scaling 5 columns to 7 is seen as 35 narrow ones: a source pixel fills 7 of them and a
      // target pixel covers 5. Dividing by the source width gives the area mean, rounded to
      // nearest.
      EXPECT_TRUE(Yields(ScaleImageToWidth(image, length), {length, height}, [&](int x, int y, int c) {
        return (SumOfBox(image, Block(x, y, {width, 1}), c, {length, 1}) + width / 2) / width;
      }));
      EXPECT_TRUE(Yields(ScaleImageToHeight(image, length), {width, length}, [&](int x, int y, int c) {
        return (SumOfBox(image, Block(x, y, {1, height}), c, {1, length}) + height / 2) / height;
      }));
    }
  });
}

TEST(Scaling, FixedRatiosTruncateOnce) {
  for (const PixelFormat format : kSampleFormats) {
    const Image image = RandomImage({23, 14}, format);
    for (const Span ratio : {Span{3, 2}, {4, 3}, {2, 3}, {1, 2}, {1, 3}}) {
      const int from = ratio.first, to = ratio.last;
      // The factor 1.0 forces a floating-point division; 2 / 3 in integers would be 0.
      const double factor = 1.0 * to / from;
      EXPECT_TRUE(Yields(ScaleImageByFactors(image, factor, factor), {23 * to / from, 14 * to / from},
                         [&](int x, int y, int c) {
                           // Both axes are summed before the single division, so truncation
                           // happens once. Truncating after each axis could come out lower.
                           return SumOfBox(image, Block(x, y, {from, from}), c, {to, to}) / Square(from);
                         }));
    }
  }
}

TEST(Scaling, ChoosesSizesAndRefusesAbsurdFactors) {
  const Image image({101, 75}, PixelFormat::kGray, {300, 300});
  EXPECT_EQ(ScaleImageByFactors(image, 0.5, 0.5)->size(), (Size{50, 37}));
  // Equal halves truncate 50.5 by 37.5 to 50 by 37. With slightly unequal factors the size is
  // rounded up, to 51 by 38.
  EXPECT_EQ(ScaleImageByFactors(image, 0.5, 0.4999)->size(), (Size{51, 38}));
  // The factor 0.33 reports 100 dpi, an exact third of 300, not 99.
  EXPECT_EQ(ScaleImageByFactors(image, 0.33, 2)->resolution(), (Resolution{100, 600}));
  for (const double factor : {0.0, -1.0, 1e-12, 1e12, std::nan("")}) {
    EXPECT_EQ(ScaleImageByFactors(image, factor, factor).status(), kInvalidParameter) << factor;
  }
  EXPECT_EQ(ScaleImageByFactors(FromArt({"##", "##"}), 2, 2).status(), kInvalidParameter);
}

TEST(BitonalScaling, CountsBlackPixels) {
  ForEachRandomImage({{PixelFormat::kBitonal}}, [](ImageView image) {
    // A reduced pixel turns black once its block holds the given number of black ones.
    const auto reduces = [&](const Result<Image>& reduced, int n, int least_black) {
      return Yields(reduced, {image.width() / n, image.height() / n}, [&](int x, int y, int) {
        return CountDarkPixels(image, Block(x, y, {n, n})) >= least_black ? kBlack : kWhite;
      });
    };
    EXPECT_TRUE(reduces(HalveBitonalAnyBlack(image), 2, 1));
    // A tie counts as black for factor 2, with 2 of 4, but as white for factor 4, where 9 of 16
    // are needed.
    EXPECT_TRUE(reduces(ReduceBitonalByInteger(image, 2), 2, 2));
    EXPECT_TRUE(reduces(ReduceBitonalByInteger(image, 3), 3, 5));
    EXPECT_TRUE(reduces(ReduceBitonalByInteger(image, 4), 4, 9));
    // Takes the upper left pixel of each block and ignores the other three.
    EXPECT_TRUE(Yields(SubsampleBitonalByTwo(image), {image.width() / 2, image.height() / 2},
                       [&](int x, int y, int c) { return SampleAt(image, 2 * x, 2 * y, c); }));
  });
}

TEST(BitonalScaling, EnlargesToTheOriginalSize) {
  ForEachRandomImage({{PixelFormat::kBitonal}}, [](ImageView image) {
    for (const int n : {1, 2, 3, 4}) {
      const auto nearest = [&](int x, int y, int c) {
        return SampleAt(image, std::min(x / n, image.width() - 1), std::min(y / n, image.height() - 1), c);
      };
      // The largest size that a reduction by n would still turn into this image: 5 columns and n =
      // 3 give 17, and 17 / 3 is 5 again. The extra columns and rows repeat the last pixel.
      const Size original{n * image.width() + n - 1, n * image.height() + n - 1};
      EXPECT_TRUE(Yields(EnlargeBitonalByInteger(image, n, original), original, nearest));
      // A size that could not have been reduced to this image is ignored, and the plain n-fold
      // size results.
      EXPECT_TRUE(
          Yields(EnlargeBitonalByInteger(image, n, {9999, 0}), {n * image.width(), n * image.height()}, nearest));
    }
  });
}

TEST(Fitting, PadsWithTheBorderColourOfAnImageOfAnyShape) {
  for (const Size size : {Size{200, 20}, {200, 100}}) {
    Image image = FlatImage(size, PixelFormat::kBgr, {10, 20, 30});
    FillBox(image, {40, 8, 160, size.height - 9}, {200, 200, 200});
    // One side of the border gets another colour. The bands must still take the colour found along
    // the rest of it.
    FillBox(image, {0, 0, 199, 0}, {90, 90, 90});
    if (size.height == 100) FillBox(image, {0, 8, 199, 31}, {10, 20, 30});
    const Result<Image> fitted = ScaleImageToFit(image, {.target = {200, 200}, .vertical = Placement::kCentre});
    // The width already fits, so the image keeps its scale and is centred: 90 rows of padding
    // above the flat shape, 50 above the other.
    const int top = (200 - size.height) / 2;
    EXPECT_TRUE(Yields(fitted, {200, 200}, [&](int x, int y, int c) {
      return y >= top && y < top + size.height ? SampleAt(image, x, y - top, c) : 10 + 10 * c;
    }));
  }
}

TEST(Fitting, CutsOnePixelAndRefusesTwo) {
  const Image image = FlatImage({100, 100}, PixelFormat::kBitonal, {});
  // Half of 100 is 50. A target one pixel smaller is met by cutting, two pixels too few in the
  // next line are refused.
  EXPECT_EQ(ScaleImageToFit(image, {0.5, {49, 49}})->size(), (Size{49, 49}));
  EXPECT_EQ(ScaleImageToFit(image, {0.5, {48, 50}}).status(), kBadSize);
  EXPECT_TRUE(ScaleImageToFit(image, {0, {0, 50}})->empty());
  // Column 55 lies outside the picture of 50 columns, in the padding. One channel above 128 is
  // enough to make it white in a bitonal image.
  EXPECT_EQ(SampleAt(*ScaleImageToFit(image, {0.5, {60, 50}, Bgr{0, 0, 129}}), 55, 0, 0), kWhite);
  EXPECT_EQ(SampleAt(*ScaleImageToFit(image, {0.5, {60, 50}, Bgr{0, 0, 128}}), 55, 0, 0), kBlack);

  const Result<Image> sized = ScaleImageToSize(image, 0, 0, {50, 50});
  EXPECT_EQ(sized->size(), (Size{50, 50}));
  // The value fits 51 of 100 columns at 300 dpi, one more than the 50 that remain.
  EXPECT_EQ(sized->x_dpi(), 153);
  EXPECT_TRUE(ScaleImageToSize(image, 2, 0, {50, 50})->empty());
}

TEST(Fitting, MakesPixelsSquare) {
  Image gray = RandomImage({11, 3}, PixelFormat::kGray);
  gray.set_resolution({200, 300});
  EXPECT_TRUE(Yields(EqualizeImageResolution(gray), {16, 3}, [&](int x, int y, int c) {
    // Going from 200 to 300 dpi turns 2 pixels into 3. With each pixel repeated three times, a
    // target pixel covers two cells: the first lies within pixel 0, the second averages pixels 0
    // and 1. The width 16.5 is cut to 16.
    return SumOfBox(gray, Block(x, y, {2, 1}), c, {3, 1}) / 2;
  }));
  Image bitonal = FromArt({"#..", ".##"});
  bitonal.set_resolution({100, 200});
  EXPECT_TRUE(SamePixels(*EqualizeImageResolution(bitonal), FromArt({"##....", "..####"})));
  // A resolution of zero gives no ratio to scale by.
  bitonal.set_resolution({0, 200});
  EXPECT_EQ(EqualizeImageResolution(bitonal).status(), kBadResolution);
}

}  // namespace
}  // namespace yelm::test
