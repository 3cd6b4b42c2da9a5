/*
 * Draws filled boxes on a bitonal page, runs the search for ruled lines with removal switched on,
 * and checks both the lines reported and the pixels left behind. Removal works on the page that is
 * passed in, so the tests look at that page again afterwards. The last test counts the lines
 * through the page report instead.
 */
#include <gmock/gmock.h>

#include "imaging/bitonal/components.h"
#include "imaging/turning/quarter_turns.h"
#include "support/environment.h"
#include "support/page_call.h"
#include "support/pages.h"
#include "text/rules/graphic_line_finder.h"

namespace yelm {
namespace {

Image PageWith(std::initializer_list<Rect> boxes) {
  Image page({700, 300}, PixelFormat::kBitonal, {300, 300}, kWhite);
  for (const Rect& box : boxes) test::FillBox(page, box, {});
  return page;
}

Vector<GraphicLine> Remove(MutableImageView page) {
  // The search reads a copy because it erases lines from the page itself.
  return *FindGraphicLines(CopyImageRecord(page), {.RemoveLines = true}, page, {});
}

TEST(GraphicLines, ATableGoesWithItsShortCellWalls) {
  const Image page = PageWith({{50, 50, 650, 52}, {50, 110, 650, 112}, {300, 50, 302, 112}, {50, 200, 110, 202}});
  const Vector<GraphicLine> lines = Remove(page);
  ASSERT_EQ(lines.size(), 4U);
  EXPECT_EQ(lines[0].corners, ToTetragon({50, 49, 650, 53}));
  EXPECT_EQ(lines[0].thickness, 5);
  EXPECT_EQ(lines[3].corners, ToTetragon({299, 50, 303, 112}));
  EXPECT_EQ(test::CountDarkPixels(page, page.bounds()), 61 * 3) << "only the lone short line stays";
}

TEST(GraphicLines, StrokesStayWholeAndDashesGoInBothDirections) {
  for (const bool transposed : {false, true}) {
    // The dashes lie 9 blank pixels beyond either end of the line. The upright stroke must keep
    // the pixels where the line crosses it.
    Image page = PageWith({{100, 150, 500, 150}, {200, 130, 204, 170}, {510, 150, 520, 150}, {80, 150, 90, 150}});
    if (transposed) page = RotateQuarterAndFlip(page);
    EXPECT_EQ(Remove(page).size(), 1U);
    const ComponentSet left = *FindComponents(page);
    ASSERT_EQ(left.size(), 1U);
    EXPECT_EQ(left[0].pixelCount, 5 * 41);
  }
}

TEST(GraphicLines, NeitherTextNorABlockIsALine) {
  EXPECT_TRUE(Remove(PageWith({{50, 50, 650, 100}})).empty());
  const test::TextPage text = test::MakeTextPage({.width_inches = 4, .height_inches = 2, .margin_inches = 0.3});
  test::FillBox(text.image, {50, 30, 1100, 33}, {});
  const test::ProcessedPage page = test::ProcessPage(test::kAsIs + "_DoFindGraphicLines_", text.image);
  EXPECT_EQ(page.Json()["Graphic Lines"]["Num"], 1);
}

}  // namespace
}  // namespace yelm
