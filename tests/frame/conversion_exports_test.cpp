/*
 * Calls the exported C functions for scaling, channel order and normalising, and checks status
 * codes, pixels and who owns the rows. Records either own their rows and must be released, or
 * alias an image that keeps them. Several calls pass the same record as input and output, so later
 * steps of a test work on the result of earlier ones.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/environment.h"
#include "support/pages.h"
#include "yelm/yelm.h"

namespace yelm::test {
namespace {

TEST(ConversionExports, ScaleARecordOntoItself) {
  InitLibrary();
  // A pool of 1 MiB makes the oversized request below fail and lets the end of the test check that
  // nothing is left allocated.
  const ScopedPool pool(1 << 20);
  ImageRecord image = Image({101, 75}, PixelFormat::kBgr, {300, 300}, 77).Release();
  // The refused call must leave the record usable, since the next one scales it.
  EXPECT_EQ(YELM_ScaleImage(image, 0.5, 0, 0, nullptr, 3, 0, &image), YELM_ERROR_INVALID_PARAMETER);
  ASSERT_EQ(YELM_ScaleImage(image, 0.5, 0, 0, nullptr, 0, 0, &image), YELM_OK);
  // Half of 101 x 75 is 50.5 x 37.5, and both sides are rounded down.
  EXPECT_EQ(Checked(image)->size(), (Size{50, 37}));

  const uint8_t orange[] = {255, 128, 0};
  // The 50 x 37 image is enlarged by 2, the largest factor that fits, to 100 x 74. Placed at the
  // end, it leaves rows 0 to 25 for the fill and starts in row 26. The fill is given as red,
  // green, blue, so it reads back reversed.
  ASSERT_EQ(YELM_ScaleImage(image, 0, 100, 100, orange, 0, YELM_PLACE_END, &image), YELM_OK);
  EXPECT_EQ(PixelAt(*Checked(image), 0, 25), (Bgr{0, 128, 255}));
  EXPECT_EQ(PixelAt(*Checked(image), 0, 26), (Bgr{77, 77, 77}));

  // A factor that is no number is refused, with or without targets; one not above 0 leaves the size to the targets.
  ImageRecord scaled{};
  // The value 1e39 is finite as a double but beyond the range of a float, so it must be refused
  // along with the infinities.
  for (const double factor : {double{NAN}, double{INFINITY}, -double{INFINITY}, 1e39}) {
    EXPECT_EQ(YELM_ScaleImage(image, factor, 0, 0, nullptr, 0, 0, &scaled), YELM_ERROR_INVALID_PARAMETER) << factor;
    EXPECT_EQ(YELM_ScaleImage(image, factor, 20, 20, nullptr, 0, 0, &scaled), YELM_ERROR_INVALID_PARAMETER) << factor;
    EXPECT_EQ(scaled.rows, nullptr);
  }
  ASSERT_EQ(YELM_ScaleImage(image, -2, 20, 20, nullptr, 0, 0, &scaled), YELM_OK);
  EXPECT_EQ(Checked(scaled)->size(), (Size{20, 20}));
  // With neither a usable factor nor targets there is nothing to scale to: the call succeeds and
  // leaves the record empty.
  EXPECT_EQ(YELM_ScaleImage(image, -2, 0, 0, nullptr, 0, 0, &scaled), YELM_OK);
  EXPECT_EQ(scaled.rows, nullptr);

  // From 100 x 100 this asks for 50,000 x 50,000 pixels of three bytes, far beyond the pool. As
  // the output is also the input, the record ends up empty after the failure.
  EXPECT_EQ(YELM_ScaleImage(image, 500, 0, 0, nullptr, 0, 0, &image), YELM_ERROR_OUT_OF_MEMORY);
  EXPECT_EQ(image.rows, nullptr);
  EXPECT_TRUE(pool.IsClean());
}

TEST(ConversionExports, ExchangeAlphaRedGreenBlue) {
  InitLibrary();
  Image bgr({10, 7}, PixelFormat::kBgr, {300, 300});
  FillBox(bgr, bgr.bounds(), {1, 2, 3});
  ImageRecord argb;
  ImageRecord back;
  ASSERT_EQ(YELM_convert_BGR_to_ARGB(AliasRecord(bgr), &argb, 1, 200), YELM_OK);
  // The last of 10 pixels starts at byte 9 * 4 = 36 of the last row: first the given alpha 200,
  // then red, green and blue.
  EXPECT_EQ(std::vector<int>(argb.rows[6] + 36, argb.rows[6] + 40), (std::vector{200, 3, 2, 1}));
  ASSERT_EQ(YELM_convert_ARGB_to_BGR(argb, &back), YELM_OK);
  EXPECT_TRUE(SamePixels(*Checked(back), bgr));
  // The record owns its rows, so they are released before it is used as an output again.
  YELM_ReleaseImage(&back);

  ASSERT_EQ(YELM_convert_and_scale_ARGB_to_BGR(argb, &back, 3), YELM_OK);
  // Dividing 10 x 7 by 3 gives 3 x 2, as incomplete blocks at the edges are dropped. The
  // resolution is not divided along with the size.
  EXPECT_EQ(std::tuple(back.width, back.height, back.x_dpi), std::tuple(3, 2, 300));
  EXPECT_EQ(PixelAt(*Checked(back), 2, 1), (Bgr{1, 2, 3}));
  YELM_ReleaseImage(&back);

  EXPECT_EQ(YELM_convert_and_scale_ARGB_to_BGR(argb, &back, 5), YELM_ERROR_INVALID_PARAMETER);
  EXPECT_EQ(YELM_convert_ARGB_to_BGR(AliasRecord(bgr), &back), YELM_ERROR_INVALID_PARAMETER);
  YELM_ReleaseImage(&argb);
}

TEST(ConversionExports, NormaliseTheWholeImageWithoutRegions) {
  InitLibrary();
  Image gray({20, 20}, PixelFormat::kGray, {300, 300}, 150);
  FillBox(gray, {0, 0, 19, 9}, {50, 50, 50});
  ImageRecord record = AliasRecord(gray);
  double smallest = 0;
  double largest = 0;
  EXPECT_EQ(YELM_normalize_color_channels(0, nullptr, 0, 200, 5, 9, &smallest, &largest, &record),
            YELM_ERROR_INVALID_PARAMETER);
  EXPECT_EQ(YELM_normalize_color_channels(1, nullptr, 0, 200, 5, 9, &smallest, &largest, &record), YELM_OK);
  // The levels 50 and 150 are stretched to 0 and 200, a factor of 200 / (150 - 50) = 2, which is
  // both smallest and largest. The result is read from the image itself because the record only
  // aliases its rows.
  EXPECT_EQ(std::tuple(smallest, largest, gray.row(0)[0], gray.row(19)[19]), std::tuple(2, 2, 0, 200));
}

}  // namespace
}  // namespace yelm::test
