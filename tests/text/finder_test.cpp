/*
 * Checks the finding of text lines on pages whose printed boxes are known, along with the text
 * mask, the blanking of zones and the filter by region. Find wraps FindTextLines for the tests
 * that want just the lines, which are then compared with the printed ones by position, count or
 * label. The zone and region tests use bare rectangles, so their results can be worked out by
 * hand.
 */
#include <gmock/gmock.h>

#include "imaging/color/conversions.h"
#include "imaging/turning/quarter_turns.h"
#include "records/index_image.h"
#include "support/environment.h"
#include "support/page_call.h"
#include "support/pages.h"
#include "text/finder/blank_out_zones.h"
#include "text/finder/text_finder.h"
#include "text/region_filter.h"

namespace yelm {
namespace {

test::TextPage BitonalPage() {
  // 1200 x 600 pixels with a margin of 90: baselines run from 136 to 481 in steps of 69, which
  // makes six lines.
  test::TextPage page = test::MakeTextPage({.width_inches = 4, .height_inches = 2, .margin_inches = 0.3});
  page.image = test::InFormat(page.image, PixelFormat::kBitonal);
  return page;
}

Vector<TextLineRecord> Find(ImageView page, FindTextSettings settings = {}, TextLineList list = {}) {
  settings.FindMPLines = 1;
  // ASSERT_EQ would not compile here, as it returns without a value.
  EXPECT_EQ(FindTextLines(page, settings, list), kOk);
  return list.Lines;
}

TEST(TextFinder, FindsEachLineInEitherShade) {
  const test::TextPage page = BitonalPage();
  for (const bool inverted : {false, true}) {
    const Image image = inverted ? CopyInvertedPixels(page.image) : CopyImageRecord(page.image);
    const Vector<TextLineRecord> lines = Find(image, {.FindInvertedText = true});
    ASSERT_EQ(lines.size(), page.lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_LT(test::CornerError(lines[i].Corners, ToTetragon(page.lines[i].box)), 3);
      EXPECT_EQ(lines[i].Inverted, inverted);
      EXPECT_NEAR(lines[i].StrokeWidth, 4, 1);
    }
  }
  // Upside down, the lines no longer lie in the printed boxes, so the count has to do.
  EXPECT_EQ(Find(RotateImage180(page.image)).size(), page.lines.size());
}

TEST(TextFinder, MarksVerticalLinesWithoutReportingThem) {
  const Image page = RotateImage90(BitonalPage().image);
  const Image index_image(page.size(), PixelFormat::kGray, {}, kNoLabel);
  TextLineList list;
  ASSERT_EQ(FindTextLines(page, {.FindMPLines = 1}, list, index_image), kOk);
  EXPECT_TRUE(list.Lines.empty());
  EXPECT_GT(test::CountDarkPixels(index_image, page.bounds()), test::CountDarkPixels(page, page.bounds()) * 99 / 100);
}

TEST(TextFinder, BreaksAtGapsAndYieldsToACodeLine) {
  const Image gray({700, 200}, PixelFormat::kGray, {300, 300}, kWhite);
  test::DrawText(gray, {20, 60}, "NAME    VALUE");
  test::DrawText(gray, {20, 160}, "123456789");
  const Image page = test::InFormat(gray, PixelFormat::kBitonal);
  EXPECT_EQ(Find(page).size(), 2U);
  // Ending left of x = 200 means that the line stopped after NAME.
  EXPECT_EQ(Find(page, {.BreakOnGaps = true}).front().Corners.top_right.x < 200, true);

  // The code line covers rows 110 to 180 and with them the digits on baseline 160, so it takes
  // their place, while the old entry is dropped.
  const TextLineRecord code_line{.Label = "MICR", .Corners = ToTetragon({0, 110, 600, 180})};
  const Vector<TextLineRecord> lines = Find(page, {}, {.Lines = {{.Label = "old"}, code_line}});
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_EQ(lines[1].Label, "MICR");
}

TEST(TextFinder, TheMaskHoldsTextButNoLoneMark) {
  const test::TextPage page = BitonalPage();
  test::FillBox(page.image, {10, 10, 40, 40}, {});
  const Image mask = BuildTextLineMask({}, page.image, *FindComponents(page.image), 12);
  EXPECT_EQ(test::CountDarkPixels(mask, {10, 10, 40, 40}), 0);
  EXPECT_GT(test::CountDarkPixels(mask, page.lines[0].box),
            test::CountDarkPixels(page.image, page.lines[0].box) * 9 / 10);
}

TEST(BlankOutZones, EdgesSnapToTheWhiteAroundABlock) {
  const Image page({200, 100}, PixelFormat::kBitonal, {500, 500}, kWhite);
  test::FillBox(page, {0, 0, 39, 99}, {});
  test::FillBox(page, {50, 20, 150, 80}, {});
  // The edges at 60, 140 and 25 cut into the block, which spans columns 50 to 150 and rows from
  // 20, yet it must vanish whole: the ranges let them move out to white. 900 lies below the page.
  // The bar at the left stays, with its 40 * 100 pixels.
  const BlankOutZone zone{.edge = {60, 140, 25, 900}, .range = {30, 30, 10, 2}, .margin = {4, 4, 4, 50}};
  ApplyBlankOutZones({&zone, 1}, page);
  EXPECT_EQ(test::CountDarkPixels(page, page.bounds()), 40 * 100);
  EXPECT_EQ(test::ProcessPage("_DoFindTextMP_" + test::Setting("CFindText.NumBlankOutZones", 1), page).status, -9);
}

TEST(RegionFilter, KeepsTheWordsInsideAndLeavesAWordlessLineAlone) {
  const auto word = [](int left, int offset) { return TextWord{ToTetragon(Rect{left, 0, left + 9, 9}), offset, 2}; };
  TextLineRecord line{.Corners = ToTetragon(Rect{0, 0, 69, 9}), .Text = "ab cd ef"};
  line.Words = {word(0, 0), word(30, 3), word(60, 6)};
  line.CharScores.assign(8, 1.0);
  TextLineList list{.Lines = {line, line, {.Corners = line.Corners, .Text = "xyz"}}};
  list.Lines[1].Words = {word(200, 0)};

  // The region covers columns 25 to 45 and so just "cd", at 30 to 39. Its offset drops from 3 to 0
  // and the eight scores shrink to two, in step with the text.
  FilterTextLinesByRegion(RegionFilter::kWords, ToTetragon(Rect{25, 0, 45, 9}), list);
  EXPECT_EQ(list.Lines[0].Text, "cd");
  EXPECT_EQ(list.Lines[0].Words.size(), 1U);
  EXPECT_EQ(list.Lines[0].Words[0].TextOffset, 0);
  EXPECT_EQ(list.Lines[0].CharScores.size(), 2U);
  EXPECT_TRUE(list.Lines[1].Text.empty() && list.Lines[1].Words.empty());
  EXPECT_EQ(list.Lines[2].Text, "xyz");
}

}  // namespace
}  // namespace yelm
