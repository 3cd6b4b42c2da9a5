/*
 * Holds the gradient binarizer to a slow, literal version of its rule, pixel by pixel. The plain
 * version decides each pixel from its neighbourhood, and the test compares both the decisions and
 * the black pixels over several sizes and thresholds.
 */
#include "binarize/thresholding/gradient_threshold.h"

#include <gtest/gtest.h>

#include "support/pages.h"

namespace yelm {
namespace {

// Half the sum of the two Sobel responses, taken after clearing each pixel's lowest bit. The
// caller must keep one pixel of distance from the border.
int Gradient(ImageView gray, int x, int y) {
  const auto at = [&](int dx, int dy) { return gray.row(y + dy)[x + dx] & 0xFE; };
  const int down = at(-1, -1) + 2 * at(0, -1) + at(1, -1) - at(-1, 1) - 2 * at(0, 1) - at(1, 1);
  const int across = at(-1, -1) + 2 * at(-1, 0) + at(-1, 1) - at(1, -1) - 2 * at(1, 0) - at(1, 1);
  return (std::abs(down) + std::abs(across)) / 2;
}

uint8_t PlainDecision(ImageView gray, int x, int y, const GradientThresholds& thresholds) {
  // The 5 by 5 gradients read one pixel further, so they reach 3 pixels out, as the 7 by 7 window
  // does. A 7 by 7 image has a single pixel that qualifies; one 6 pixels wide has none.
  if (!gray.bounds().Grown(-3, -3).Contains(x, y)) return kAwayFromEdges;
  int sum = 0, low = 255, high = 0;
  for (int i = 0; i < 25; ++i) sum += Gradient(gray, x - 2 + i % 5, y - 2 + i / 5);
  if (sum <= 2 * thresholds.gradient) return kAwayFromEdges;
  for (int i = 0; i < 49; ++i) {
    low = std::min<int>(low, gray.row(y - 3 + i / 7)[x - 3 + i % 7]);
    high = std::max<int>(high, gray.row(y - 3 + i / 7)[x - 3 + i % 7]);
  }
  // The darker the window's minimum, the more the contrast setting counts. With a setting of 168,
  // low 64 and high 192, the share is 168 + 64 - 84 = 148, and the limit 64 + 148 * 128 / 256 =
  // 138. The cast wraps values beyond 16 bits.
  const int share = static_cast<int16_t>(thresholds.local_contrast + low - thresholds.local_contrast * low / 128);
  return low + share * (high - low) / 256 >= gray.row(y)[x] ? kDarkSideOfEdge : kLightSideOfEdge;
}

TEST(GradientThreshold, MatchesThePlainRule) {
  for (const Size size : {Size{1, 1}, Size{40, 6}, Size{6, 9}, Size{7, 7}, Size{131, 40}}) {
    const Image gray = test::RandomImage(size, PixelFormat::kGray);
    for (int y = 0; y < size.height; ++y) {
      // The ramp lifts the noise towards the right and falls from 254 to 0 at x = 128, so windows
      // differ in range.
      for (int x = 0; x < size.width; ++x) gray.row(y)[x] = std::max<int>(gray.row(y)[x], x * 2 % 256);
    }
    for (const GradientThresholds thresholds :
         {GradientThresholds{1500, 100, 168}, {0, 0, 255}, {900, 255, 0}, {700, 9, -40}, {-1, 0, 70000}}) {
      // The fill of 77 shows whether every pixel, border included, gets written.
      const Image decisions = CreateImageLike(gray, 77);
      const Image bitonal = BinarizeByGradient(gray, thresholds, decisions);
      EXPECT_TRUE(test::SamePixels(bitonal, BinarizeByGradient(gray, thresholds)));
      for (int i = 0; i < size.width * size.height; ++i) {
        const int x = i % size.width, y = i / size.width;
        const uint8_t decision = PlainDecision(gray, x, y, thresholds);
        ASSERT_EQ(decisions.row(y)[x], decision);
        ASSERT_EQ(IsBlack(bitonal.row(y), x),
                  decision == kAwayFromEdges ? gray.row(y)[x] <= thresholds.brightness : decision == kDarkSideOfEdge);
      }
    }
  }
}

}  // namespace
}  // namespace yelm
