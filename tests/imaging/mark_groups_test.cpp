/*
 * Groups marked pixels that lie within a window of each other and checks the number, limits, sums
 * and order of the pixels found. A tiny hand-drawn pattern makes the groups countable by eye. The
 * last test runs two independent ways of removing dirt over the same page and requires identical
 * pixels.
 */
#include "imaging/marks/mark_groups.h"

#include <gtest/gtest.h>

#include "support/environment.h"
#include "support/pages.h"

namespace yelm {
namespace {

Image Marks() {
  // Five pixels: one alone, two touching diagonally across the rows, and a pair at the right end.
  const Image art = test::FromArt({"#.#...##", "...#...."});
  Image marks(art.size(), PixelFormat::kGray, {});
  for (int i = 0; i < 16; ++i) marks.row(i / 8)[i % 8] = IsBlack(art.row(i / 8), i % 8) ? kMarked : 0;
  return marks;
}

TEST(MarkGroups, FollowTheWindowAndTheLimits) {
  using enum Window::Shape;
  // The rectangle joins the diagonal neighbours, the cross does not. A reach of two columns also
  // bridges the gap after the first pixel. In the last case a group two pixels wide and two high
  // passes, so meeting one of the two minimum sizes is enough.
  const std::pair<GroupingOptions, int> cases[] = {
      {{.window = {kRectangle}}, 3}, {{.window = {kCross}}, 4}, {{.window = {kRectangle, 2, 1}}, 2},
      {{.min_pixels = 2}, 2},        {{.max_label = 0}, 1},     {{.min_width = 9, .min_height = 2}, 1}};
  for (const auto& [options, count] : cases) EXPECT_EQ(Count(*GroupMarkedPixels(Marks(), options)), count);
  EXPECT_EQ(GroupMarkedPixels(Marks(), {.window = {kCross, 100, 1}}).status(), kInvalidParameter);
}

TEST(MarkGroups, SumValuesAndCanBeWalkedAgain) {
  const Image marks = Marks();
  const MarkGroup group =
      GroupMarkedPixelsWithValues(marks, Vector<double>(16, 0.5), {.window = {.columnReach = 2}})->at(0);
  EXPECT_EQ(group.box, (Rect{0, 0, 3, 1}));
  // The group has three pixels of 0.5.
  EXPECT_EQ(group.valueSum, 1.5);
  EXPECT_EQ(RewalkMarkGroup(marks, group, Window::Shape::kRectangle), (Vector<PixelPoint>{{0, 0}, {2, 0}, {3, 1}}));
  // The walks leave their label in the caller's image although it is declared const, so the cases
  // above start from fresh marks.
  EXPECT_EQ(marks.row(1)[3], kGrouped);
}

TEST(MarkGroups, FloodsAndRunsRemoveTheSameDirt) {
  Image by_runs =
      test::InFormat(test::MakeTextPage({.width_inches = 3, .height_inches = 2}).image, PixelFormat::kBitonal);
  // Copied before the first removal, which works in place.
  Image by_floods = CopyImageRecord(by_runs);
  const int before = test::CountDarkPixels(by_runs, by_runs.bounds());
  const DirtRule rule{.min_size = 8, .max_area = 400, .ratio_limit = 0.1};
  ASSERT_EQ(RemoveComponentsBySize(by_runs, rule), kOk);
  RemoveGroupsBySize(by_floods, rule);
  // Without this check the comparison below would also pass if neither method removed a thing.
  EXPECT_LT(test::CountDarkPixels(by_runs, by_runs.bounds()), before);
  EXPECT_TRUE(test::SamePixels(by_runs, by_floods));
}

}  // namespace
}  // namespace yelm
