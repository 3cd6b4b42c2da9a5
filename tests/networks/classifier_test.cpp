/*
 * Draws text in known fonts and checks what recognition makes of it: the class that a network slot
 * reads, the components that a candidate search collects from a page, and the shape filter that
 * decides on one component. Expected strings and counts follow from the text drawn, so the two
 * have to be changed together.
 */
#include <gtest/gtest.h>

#include "core/text.h"
#include "imaging/turning/quarter_turns.h"
#include "networks/candidates.h"
#include "support/environment.h"
#include "support/pages.h"

namespace yelm {
namespace {

// A reading with a margin of 0.5 or less is entered as '?', so a hesitant but right answer fails
// the comparison too.
std::string ReadEach(std::string_view characters, const char* font, int slot) {
  test::InitLibrary();
  std::string read;
  for (const char character : characters) {
    Image page({90, 90}, PixelFormat::kGray, {300, 300}, kWhite);
    const Rect box = test::DrawText(page, {20, 60}, {character}, {.font = font});
    const CharacterReading reading = *RecognizeCharacter(slot, test::InFormat(page, PixelFormat::kBitonal), box);
    read += reading.margin() > 0.5 ? reading.best : '?';
  }
  return read;
}

TEST(Classifier, EveryCharacterNetworkReadsItsClasses) {
  test::InitLibrary();
  for (int slot = kGenericSlot; slot < kCardDigitSlot; ++slot) {
    std::string classes((**NetworkSlotTable())[slot].classes);
    std::erase_if(classes, [](char c) { return (!IsLetter(c) && !IsDigit(c)) || c == 'I'; });
    EXPECT_EQ(ReadEach(classes, test::kSansBoldFont, slot), classes) << slot;
  }
  // The generic slot returns O for a zero as well, while the capitals and digits slot has to tell
  // the two apart. Lower-case letters shaped like capitals come back as capitals.
  EXPECT_EQ(ReadEach("I1<0O8B5S2Z", test::kOcrBFont, kGenericSlot), "I1<OO8B5S2Z");
  EXPECT_EQ(ReadEach("O0", test::kOcrBFont, kCapitalsDigitsSlot), "O0");
  EXPECT_EQ(ReadEach("cosvwxz", test::kSerifFont, kGenericSlot), "COSVWXZ");
}

TEST(Candidates, AreTheCharactersOfAZoneAtAnyTurnAndSize) {
  test::InitLibrary();
  for (const int dpi : {150, 300}) {
    Image page({2 * dpi, dpi}, PixelFormat::kGray, {dpi, dpi}, 230);
    // Not with a "T", which looks the same in any plain face and may therefore be passed over.
    test::DrawText(page, {10, dpi / 4}, "P<UM0<<AN2A<", {.font = test::kOcrBFont, .points = 10});
    test::DrawText(page, {10, dpi / 2}, "agreement", {.font = test::kSerifFont, .points = 14});
    CandidateSearch search{.first_slot = kMrzCandidateSlot, .second_slot = kMrzFillerSlot};
    for (const PixelFormat format : {PixelFormat::kGray, PixelFormat::kBgr}) {
      const CharacterCandidates found = *FindCharacterCandidates(RotateImage90(test::InFormat(page, format)), search);
      // The small line has twelve characters, and its four '<' are what the second list holds; the
      // larger word adds to neither count.
      EXPECT_EQ(Count(found.first), 12) << dpi;
      EXPECT_EQ(Count(found.second), 4) << dpi;
    }
    search.capacity = 5;
    EXPECT_EQ(Count(FindCharacterCandidates(page, search)->first), 5);
    // Two spans cover rows 0 and 1 alone, and no text reaches them.
    const Vector<Span> top_rows(2, {0, INT_MAX});
    search.row_spans = top_rows;
    EXPECT_TRUE(FindCharacterCandidates(page, search)->first.empty());
  }
}

TEST(Candidates, ShapeFilterDropsWhatNoCharacterLooksLike) {
  const auto passes = [](Size size, auto is_black) {
    Image page({400, 400}, PixelFormat::kBitonal, {300, 300}, kWhite);
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) {
        if (is_black(x, y)) SetBlack(page.row(y), x);
      }
    }
    return IsCharacterComponent(page, FindComponents(page)->at(0), {});
  };
  const auto corner = [](int x, int y) { return x < 5 || y < 5; };
  // An L with strokes 5 pixels thick passes at 16 by 30 and fails when one column narrower. The
  // last three shapes are a solid block, a thick diagonal and a comb of five teeth.
  EXPECT_TRUE(passes({16, 30}, corner));
  EXPECT_FALSE(passes({15, 30}, corner));
  EXPECT_FALSE(passes({20, 61}, corner));
  EXPECT_FALSE(passes({101, 60}, corner));
  EXPECT_FALSE(passes({30, 30}, [](int, int) { return true; }));
  EXPECT_FALSE(passes({30, 30}, [](int x, int y) { return std::abs(x - y) < 8; }));
  EXPECT_FALSE(passes({30, 30}, [](int x, int y) { return y < 3 || x % 6 < 2; }));
}

}  // namespace
}  // namespace yelm
