/*
 * Checks the bitonal building blocks from the bottom up: copying bit fields, finding runs of one
 * colour in a row, and joining runs into connected components with their shape measures. Results
 * are compared with slow walks over single pixels on random images, or with small drawings in
 * which # is black and a dot is white. Rectangles include their right and bottom edges, while the
 * end columns passed to the run functions are exclusive.
 */
#include "imaging/bitonal/components.h"

#include <gtest/gtest.h>

#include "imaging/bitonal/bit_fields.h"
#include "imaging/bitonal/black_counts.h"
#include "imaging/bitonal/run_painting.h"
#include "support/environment.h"
#include "support/pages.h"

namespace yelm {
namespace {

using test::FromArt;
using Runs = Vector<Run>;

TEST(BitFields, CopyChangesOnlyTheBitsAsked) {
  const Image source = test::RandomImage({48, 2}, PixelFormat::kBitonal);
  for (int from = 0; from < 16; ++from) {
    for (int to = 0; to < 16; ++to) {
      // The offsets below 16 and these counts cover fields within one byte and fields across
      // several. The furthest bit read is 15 + 32 - 1 = 46, still inside the 48 columns.
      for (const int count : {1, 5, 8, 17, 32}) {
        Image target = CopyImageRecord(source);
        CopyBits(source.row(0), from, target.row(1), to, count);
        for (int x = 0; x < 48; ++x) {
          // The target began as a copy of source, so bits outside the field must still equal row 1
          // of source.
          const bool copied = x >= to && x < to + count;
          ASSERT_EQ(IsBlack(target.row(1), x),
                    copied ? IsBlack(source.row(0), x - to + from) : IsBlack(source.row(1), x));
        }
      }
    }
  }
  EXPECT_EQ(CopyBitField(nullptr, nullptr, 3, 10, 4), kInvalidParameter);

  Image image = FromArt({"..#....##.#"});
  // The two columns on the left are dropped and the image becomes narrower, from 11 to 9, instead
  // of being filled up on the right.
  ASSERT_EQ(ShiftImageLeftBits(image, 2), kOk);
  EXPECT_EQ(test::ToArt(image)[0], "#....##.#");
}

TEST(Runs, MatchAWalkOverThePixels) {
  for (const int width : {1, 7, 63, 64, 65, 128, 203}) {
    const Image image = test::RandomImage({width, 20}, PixelFormat::kBitonal, width);
    // The second area reaches below the image, to row 30 of 20, and has to be clipped.
    for (const Rect area : {image.bounds(), Rect{width / 3, 2, width / 2, 30}}) {
      Runs black, white;
      for (int y = area.top; y < 20; ++y) {
        // A run starts no further left than the area but is followed to its true end, even past
        // area.right. The lists must therefore hold runs that are cut on the left side only.
        for (int x = area.left, last = x; x <= area.right; x = ++last) {
          while (last + 1 < width && IsBlack(image.row(y), last + 1) == IsBlack(image.row(y), x)) ++last;
          (IsBlack(image.row(y), x) ? black : white).push_back({int16_t(y), int16_t(x), int16_t(last)});
          ASSERT_EQ(GetRunLengthAt(image, y, x, width).length, last - x + 1);
        }
      }
      const RunList list = *BuildRunListInRect(image, area);
      EXPECT_EQ(list.black.runs, black);
      EXPECT_EQ(list.white.runs, white);
      EXPECT_EQ(CountBlackPixelsInBox(image, area), test::CountDarkPixels(image, area.ClippedTo(image.bounds())));
    }
  }
}

TEST(Runs, LimitsAndRefusals) {
  const Image image = FromArt({"##...####."});
  // The end column is exclusive and caps the result: 7 - 5 = 2, although the run goes on to column
  // 8. An end before the start gives the negative difference, 3 - 5 = -2.
  EXPECT_EQ(GetRunLengthAt(image, 0, 5, 7).length, 2);
  EXPECT_EQ(GetRunLengthAt(image, 0, 5, 3).length, -2);
  EXPECT_EQ(GetRunLengthAtThreshold(test::InFormat(image, PixelFormat::kBgr), 0, 2, 99, 128).length, 3);
  // Columns 1 to 7 hold one black pixel of the first run and three of the second.
  EXPECT_EQ(CollectRowRunLengths(image, 0, 1, 8).black, (Vector<int>{1, 3}));
  EXPECT_EQ(CountBlackPixels(image), 5);
  // A box of one row is counted like any other, and one that misses the image has no rows.
  EXPECT_EQ(CountBlackPixelsPerRow(image, image.bounds()), Vector<int>{6});
  // Rows above the image get no entry, so one count remains, for the black columns 1, 5 and 6.
  EXPECT_EQ(CountBlackPixelsPerRow(image, {1, -3, 6, 0}), Vector<int>{3});
  EXPECT_TRUE(CountBlackPixelsPerRow(image, {0, 1, 9, 4}).empty());
  EXPECT_EQ(BuildRunListInRect(image, {10, 0, 12, 0}).status(), kDegenerate);
  EXPECT_EQ(BuildRunList(test::InFormat(image, PixelFormat::kGray)).status(), kInvalidParameter);
}

TEST(Components, AreSeparateAndPaintTheImageBack) {
  const Image image = test::RandomImage({77, 50}, PixelFormat::kBitonal);
  Image painted = CreateImageLike(image, kWhite);
  Vector<int> labels(77 * 50, -1);
  for (const Component& component : *FindComponents(image, {.connectivity = Connectivity::kFour})) {
    PaintRunsBlack(component, painted);
    // Inside a test body plain Run would name the private member testing::Test::Run, hence the
    // qualified name.
    for (const yelm::Run run : component.runs)
      std::fill_n(&labels[run.row * 77 + run.first], run.length(), component.label);
    Image alone(component.box.size(), PixelFormat::kBitonal, {}, kWhite);
    PaintRunsBlack(component, alone, {component.box.left, component.box.top});
    EXPECT_EQ(test::CountDarkPixels(alone, alone.bounds()), component.pixelCount);
  }
  EXPECT_TRUE(test::SamePixels(image, painted));
  // Two black pixels above one another must share a label. Side by side they are in the same run
  // already, so looking one row up is enough to find a component that was split.
  for (int i = 77; i < Count(labels); ++i)
    ASSERT_TRUE(labels[i] < 0 || labels[i - 77] < 0 || labels[i] == labels[i - 77]);
}

TEST(Components, KeepTheirOrder) {
  const Image image = FromArt({"#.#..#.", "###...#"});
  const ComponentSet found = *FindComponents(image);
  ASSERT_EQ(Count(found), 2);
  EXPECT_EQ(found[0].box, (Rect{5, 0, 6, 1}));
  // The runs come in the order in which the component was followed, not sorted by row, and callers
  // may see that order.
  EXPECT_EQ(found[1].runs, (Runs{{0, 2, 2}, {1, 0, 2}, {0, 0, 0}}));
  // Without diagonals the pair on the right falls apart, which makes three.
  EXPECT_EQ(FindComponents(image, {.connectivity = Connectivity::kFour})->size(), 3u);
  // Labels from 1 under a maximum of 2 leave room for one component. The second is left out
  // without an error.
  EXPECT_EQ(FindComponents(image, {.max_components = 2, .first_label = 1})->size(), 1u);
}

TEST(Components, Shapes) {
  const auto only = [](const std::vector<std::string>& art) { return FindComponents(FromArt(art))->at(0); };
  EXPECT_EQ(ComputeComponentOrientation(only({"#"})).degrees, 90);
  EXPECT_EQ(ComputeComponentOrientation(only({".####"})).moment_ratio, 0);
  // About the centre (1.5, 1) the squares sum to 5.5 across and 4 down, and the products to 4.
  // Half the angle of (5.5 - 4, 2 * 4) is 39.69 degrees.
  EXPECT_NEAR(ComputeComponentOrientation(only({"##..", ".##.", "..##"})).degrees, 39.69, 0.01);
  // A closed frame of 6 by 6 counts as a box, one of 5 by 5 does not.
  EXPECT_TRUE(IsBoxFrameComponent(only({"######", "#....#", "#....#", "#....#", "#....#", "######"})));
  EXPECT_FALSE(IsBoxFrameComponent(only({"#####", "#...#", "#...#", "#...#", "#####"})));

  const Image comb = FromArt({"#.#.#.#", "#######", "#......", "##....."});
  const ComponentCrossings crossings = CountComponentCrossings(FindComponents(comb)->at(0), comb);
  // Only the top row, with its four separate teeth, is busy. Column 1 is crossed twice, in the
  // second and in the last row.
  EXPECT_EQ(crossings.busy_rows(), 1);
  EXPECT_EQ(crossings.columns, (Vector<int>{1, 2, 1, 1, 1, 1, 1}));
}

}  // namespace
}  // namespace yelm
