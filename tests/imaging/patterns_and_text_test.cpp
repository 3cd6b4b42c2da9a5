/*
 * Checks barcodes, segment patterns, the built-in font and disc copying by measuring what they
 * leave on a page. Bars are read back with BlackRuns as run widths along a row, and turned
 * barcodes are first rotated upright, so one list of widths describes them. Text is judged by its
 * reported box and by where its ink lies, which leaves the exact glyph shapes free.
 */
#include <gtest/gtest.h>

#include "imaging/drawing/builtin_font.h"
#include "imaging/drawing/test_patterns.h"
#include "imaging/turning/quarter_turns.h"
#include "per_pixel.h"

namespace yelm::test {
namespace {

// The widths of the black runs along a row.
std::vector<int> BlackRuns(ImageView image, int y) {
  std::vector<int> runs;
  int run = 0;
  // Goes one step past the last column so that a run touching the right edge is closed as well;
  // the width test comes first and keeps that step from reading a pixel.
  for (int x = 0; x <= image.width(); ++x) {
    if (x < image.width() && PixelAt(image, x, y)[0] < 128) {
      ++run;
    } else if (run > 0) {
      runs.push_back(run);
      run = 0;
    }
  }
  return runs;
}

TEST(Code39, MeasuresSixteenNarrowWidthsPerCharacterItKnows) {
  // Three characters, stars included, of 16 narrow widths of 2 pixels make 96.
  EXPECT_EQ(MeasureCode39Width("*A*", 2), 3 * 16 * 2);
  EXPECT_EQ(MeasureCode39Width("*a*", 2), MeasureCode39Width("*A*", 2));
  // A character outside the set adds no width.
  EXPECT_EQ(MeasureCode39Width("*A#*", 1), 3 * 16);
  EXPECT_EQ(MeasureCode39Width("", 3), 0);
}

TEST(Code39, DrawsTheSameBarsInEveryTurn) {
  const Code39Options upright = {.origin = {4, 2}, .height = 10, .narrow = 2};
  const int length = MeasureCode39Width("*1*", 2);
  // Leaves 4 columns free on either side and 2 rows above and below the bars.
  Image flat({length + 8, 14}, PixelFormat::kBitonal, {300, 300}, kWhite);
  DrawCode39Barcode(flat, "*1*", upright);
  const std::vector<int> bars = BlackRuns(flat, 6);
  // The bars of "*" are narrow, narrow, wide, wide, narrow; those of "1" wide, three narrow, wide.
  EXPECT_EQ(bars, (std::vector<int>{2, 2, 6, 6, 2, 6, 2, 2, 2, 6, 2, 2, 6, 6, 2}));

  Image turned({14, length + 8}, PixelFormat::kGray, {300, 300}, kWhite);
  // At 90 degrees the code reads upwards, so it starts near the bottom. Row length + 3 leaves 4
  // free rows below it, like the left margin of the upright code.
  DrawCode39Barcode(turned, "*1*", {.origin = {2, length + 3}, .height = 10, .narrow = 2, .orientation = 90});
  // Three more quarters complete the full turn and bring the bars upright.
  const Image back = RotateImageQuarterTurns(turned, Turn::kThreeQuarters);
  EXPECT_EQ(BlackRuns(back, 6), bars);
}

TEST(SegmentPatterns, DrawFourBarsByTheirIndex) {
  Image page({200, 60}, PixelFormat::kGray, {100, 100}, kWhite);
  ASSERT_EQ(DrawSegmentPattern(page, 2, {.x = 0.1, .y = 0.1, .height = 0.3}), kOk);
  // At 100 dpi the pattern begins 10 pixels down and is 30 high, so row 20 cuts through it. Rows 9
  // and 40 below must be empty, while 39 is its last.
  EXPECT_EQ(BlackRuns(page, 20), (std::vector<int>{20, 8, 8, 20}));
  EXPECT_EQ(BlackRuns(page, 9), std::vector<int>{});
  EXPECT_EQ(BlackRuns(page, 39).size(), 4u);
  EXPECT_EQ(BlackRuns(page, 40), std::vector<int>{});
  EXPECT_EQ(DrawSegmentPattern(page, 7, {}), kInvalidParameter);
}

TEST(BuiltInFont, AdvancesByTheGlyphsUsedColumns) {
  const BuiltInFontGlyphs& font = BuiltInFontGlyphs::Get();
  const int a = font.IndexOf('A');
  ASSERT_GE(a, 0);
  // The glyph's used columns number last - first + 1, and a gap of 10 follows.
  EXPECT_EQ(font.Advance('A'), font.last_column(a) - font.first_column(a) + 11);
  // A space has no glyph of its own and adds 20 columns; the tab in the next line adds none.
  EXPECT_EQ(MeasureTextWidth("A A"), 2 * font.Advance('A') + 20);
  EXPECT_EQ(MeasureTextWidth("A\tA"), 2 * font.Advance('A'));
  EXPECT_EQ(font.IndexOf(' '), -1);
}

// Where the ink's centre lies against the middle of the box, in pixels right and down.
Point InkOffset(ImageView image, const Rect& box) {
  // Weighs each position by its darkness, so grey edge pixels count in part. The box must hold
  // some ink, because the total is the divisor.
  double sum = 0;
  Point moment{0, 0};
  for (int y = box.top; y <= box.bottom; ++y) {
    for (int x = box.left; x <= box.right; ++x) {
      const double ink = 255 - PixelAt(image, x, y)[0];
      sum += ink;
      moment = moment + Point{x * ink, y * ink};
    }
  }
  const Point centre = moment / sum;
  // Both box edges are inclusive, so a box from 0 to 3 has its middle at 1.5.
  return {centre.x - (box.left + box.right) / 2.0, centre.y - (box.top + box.bottom) / 2.0};
}

TEST(BuiltInFont, TurnsTextWithItsStartWhereItReads) {
  // Heavy glyphs and then light ones: the ink leans towards the start of the text.
  const struct {
    int orientation;
    bool wide;
    Point lean;  // signs
  } cases[] = {{0, true, {-1, 0}}, {90, false, {0, 1}}, {180, true, {1, 0}}, {270, false, {0, -1}}};
  for (const auto& [orientation, wide, lean] : cases) {
    Image image({200, 200}, PixelFormat::kGray, {200, 200}, kWhite);
    const Result<Rect> box = RenderTextWithBuiltInFont(
        image, "WW..",
        {.position = {100, 100}, .height = 40, .orientation = orientation, .anchor = TextAnchor::kCentre});
    ASSERT_TRUE(box.ok());
    // Text turned by 90 or 270 degrees stands on end, and its box must be higher than wide.
    EXPECT_EQ(box->width() > box->height(), wide) << orientation;
    const Point offset = InkOffset(image, *box);
    // The product keeps just the part of the offset along the expected direction. It has to exceed
    // 3 pixels, so text drawn upside down fails, though its box could be the same.
    EXPECT_GT(offset.x * lean.x + offset.y * lean.y, 3) << orientation;
  }
}

TEST(BuiltInFont, DarkensEveryFormatAndOnlyMeasuresWhenAsked) {
  for (const PixelFormat format : kAllFormats) {
    Image image({120, 40}, format, {200, 200}, kWhite);
    const Result<Rect> measured =
        RenderTextWithBuiltInFont(image, "Hi", {.position = {2, 2}, .height = 20, .draw = false});
    ASSERT_TRUE(measured.ok());
    // Measuring must leave the page untouched, yet report the same box as the drawing call below.
    EXPECT_EQ(CountDarkPixels(image, image.bounds()), 0);
    const Result<Rect> drawn = RenderTextWithBuiltInFont(image, "Hi", {.position = {2, 2}, .height = 20});
    EXPECT_EQ(*drawn, *measured);
    EXPECT_GT(CountDarkPixels(image, *drawn), 20);
    // No ink may lie to the right of the reported box.
    EXPECT_EQ(CountDarkPixels(image, {drawn->right + 1, 0, 119, 39}), 0);
  }
}

TEST(CopyDisc, TakesThePixelsAroundTheSource) {
  Image image({40, 40}, PixelFormat::kGray, {200, 200});
  for (int y = 0; y < 40; ++y) {
    // Encodes the column and the row modulo 4 in one byte, at most 39 + 120 = 159. The copy moves
    // two rows, so source and target rows differ in value.
    for (int x = 0; x < 40; ++x) image.row(y)[x] = static_cast<uint8_t>(x + 40 * (y % 4));
  }
  const Image before = CopyImageRecord(image);
  CopyDiscFromOffset(image, {10, 10}, {30, 12}, 9);
  EXPECT_EQ(image.row(10)[10], before.row(12)[30]);
  // A diameter of 9 reaches 4 pixels from the centre: row 6 and column 14 are copied, row 5 and
  // column 15 are not.
  EXPECT_EQ(image.row(6)[10], before.row(8)[30]);
  EXPECT_EQ(image.row(10)[14], before.row(12)[34]);
  EXPECT_EQ(image.row(10)[15], before.row(10)[15]);
  EXPECT_EQ(image.row(5)[10], before.row(5)[10]);
  // A source that leaves the image repeats its border.
  CopyDiscFromOffset(image, {10, 30}, {38, 30}, 9);
  // Column 14 is four to the right of the centre, so its source would be 38 + 4 = 42, which is cut
  // to 39.
  EXPECT_EQ(image.row(30)[14], before.row(30)[39]);
}

}  // namespace
}  // namespace yelm::test
