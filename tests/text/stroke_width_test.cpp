/*
 * Measures the stroke width of filled boxes, both on a page area and on a component, which must
 * agree.
 */
#include "text/stroke_width.h"

#include <gtest/gtest.h>

#include "support/pages.h"

namespace yelm {
namespace {

TEST(StrokeWidth, IsTheMedianRunInFourDirections) {
  const std::pair<Size, int> kStrokes[] = {{{1, 20}, 1}, {{4, 60}, 4}, {{60, 7}, 7}, {{190, 190}, 49}};
  for (const auto& [size, width] : kStrokes) {
    Image page({200, 200}, PixelFormat::kBitonal, {300, 300}, kWhite);
    EXPECT_EQ(MeasureStrokeWidth(page, page.bounds()), 0);
    test::FillBox(page, BoundsOf(size).Shifted(3, 0), {});
    // The area is far larger than the page and must be cut to it without overflow. The square of
    // 190 pixels is expected to give 49, not its side.
    EXPECT_EQ(MeasureStrokeWidth(page, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}), width);
    EXPECT_EQ(MeasureStrokeWidth(FindComponents(page)->at(0)), width);
  }
}

}  // namespace
}  // namespace yelm
