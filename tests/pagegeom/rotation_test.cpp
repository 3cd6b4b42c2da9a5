/*
 * Checks the fixed-point image rotation against results known beforehand: an exact copy when
 * nothing turns, one mark followed through 30 degrees, and vectorised sampling compared byte for
 * byte with the plain loop. Both interpolations take part, except in the 30 degree case, which
 * leaves the choice at its default. The last test asserts nothing and only has to finish.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "core/random.h"
#include "pagegeom/rotation/row_sampling.h"
#include "support/pages.h"

namespace yelm {
namespace {

constexpr Interpolation kInterpolations[] = {Interpolation::kBilinear, Interpolation::kCubic};

TEST(FixedPointRotation, TheIdentityCopiesAllThatTheKernelReaches) {
  // Filled from the back, so inverse[v] is 255 - v. The expectation below undoes this for the fill
  // colour as well, so fill has to pass through the table just as sampled pixels do.
  std::array<uint8_t, 256> inverse{};
  std::iota(inverse.rbegin(), inverse.rend(), 0);
  const Image source = test::RandomImage({41, 9}, PixelFormat::kBgr);
  for (const Interpolation interpolation : kInterpolations) {
    Image target = CreateImageLike(source);
    RotateImageFixedPoint(source, target, {.fill = {1, 2, 3}, .table = &inverse, .interpolation = interpolation});
    // Bilinear reads a pixel and its next neighbour, so of 41 by 9 pixels it reaches column 39 and
    // row 7. Cubic reads one before and two after, which leaves columns 1 to 38 and rows 1 to 6.
    const Rect reached = interpolation == Interpolation::kBilinear ? Rect{0, 0, 39, 7} : Rect{1, 1, 38, 6};
    for (int y = 0; y < 9; ++y) {
      for (int i = 0; i < 41 * 3; ++i) {
        ASSERT_EQ(255 - target.row(y)[i], reached.Contains(i / 3, y) ? source.row(y)[i] : i % 3 + 1) << i << " " << y;
      }
    }
  }
}

TEST(FixedPointRotation, TurnsClockwiseAboutTheAnchors) {
  Image source({100, 100}, PixelFormat::kGray, {300, 300}, kWhite);
  test::FillBox(source, {78, 48, 82, 52}, {0, 0, 0});
  Image target({90, 90}, PixelFormat::kGray, {300, 300});
  RotateImageFixedPoint(source, target,
                        {.degrees = 30, .source_anchor = {50, 50}, .target_anchor = {40, 40}, .fill = {200}});
  // The box's middle lies 30 pixels right of the source anchor. Clockwise by 30 degrees that
  // becomes 26 right and 15 down, hence (66, 55); the other way would give (66, 25).
  EXPECT_EQ(target.row(55)[66], 0);
  EXPECT_EQ(target.row(25)[66], 255);
  // Maps back to about (117, 68), past the source's 100 columns, so it takes the fill.
  EXPECT_EQ(target.row(89)[89], 200);
}

TEST(FixedPointRotation, VectorAndPlainLoopsGiveTheSameBytes) {
  Random random(5);
  for (const PixelFormat format : {PixelFormat::kGray, PixelFormat::kBgr, PixelFormat::kBgrx}) {
    const Image source = test::RandomImage({200, 200}, format);
    for (int trial = 0; trial < 400; ++trial) {
      const Interpolation interpolation = kInterpolations[trial % 2];
      Image plain({random.Between(1, 70), 1}, format, {300, 300});
      Image fast = CreateImageLike(plain);
      row_sampling::Run run{{random.Between(1'500'000, 1'700'000), random.Between(1'500'000, 1'700'000)},
                            {random.Between(-20000, 20000), random.Between(-20000, 20000)},
                            plain.row(0),
                            plain.width()};
      row_sampling::SampleRunPlainly(source, run, interpolation);
      run.target = fast.row(0);
      // Returns how many pixels it wrote; the plain loop has to finish the run from there before
      // the rows can match.
      const int done = row_sampling::SampleRunVectorised(source, run, interpolation);
      row_sampling::SampleRunPlainly(source, run.From(done, source.channels()), interpolation);
      ASSERT_TRUE(test::SamePixels(plain, fast)) << source.channels() << " " << trial;
    }
  }
}

TEST(FixedPointRotation, SurvivesAnyTransformOfTinyImages) {
  for (const int side : {1, 2, 4, 7, 23}) {
    const Image source = test::RandomImage({side, side}, PixelFormat::kBgr);
    Image target({30, 30}, PixelFormat::kBgr, {300, 300});
    for (const double scale : {0.0, 1e-9, 1.0, 9.0, 1e9}) {
      for (int turn = 0; turn < 16; ++turn) {
        // Eight turns of 45 degrees make a circle, so turn / 8 gives bilinear the first circle and
        // cubic the second.
        RotateImageFixedPoint(source, target,
                              {turn * 45.0, scale, scale, {3, 3}, {15, 15}, {}, nullptr, kInterpolations[turn / 8]});
      }
    }
  }
}

}  // namespace
}  // namespace yelm
