/*
 * Runs the blank page and merge modules on small synthetic pages and checks flags, thresholds,
 * positions and status codes. Each test puts one or two images into a StoredPage, sets keys in its
 * common bag, calls the module and reads back what it left in the store. The merge tests also look
 * at pixels, since the merged sheet takes the place of the front image.
 */
#include <gtest/gtest.h>

#include "cleanup/blank/blank_page_module.h"
#include "cleanup/blank/blank_page_settings.h"
#include "cleanup/merge/merge_module.h"
#include "records/holes.h"
#include "stored_page.h"

namespace yelm::test {
namespace {

Image Paper(int dpi = 300) { return Image({4 * dpi, 5 * dpi}, PixelFormat::kGray, {dpi, dpi}, 240); }

// Runs the module anew on each call, so a second call on the same store judges both the images and
// the settings as they are then.
bool IsBlank(StoredPage& store, Face face = Face::kFront) {
  store.Set(kBlankDeletionKey);
  EXPECT_EQ(CBlkPage::YRM_ProcessProc(store), kOk);
  return store.IsOn(GetSideBag(face), kIsBlankKey);
}

TEST(BlankPage, TellsContentFromDirt) {
  struct Case {
    const char* what;
    Rect mark;
    bool blank;
    const char* setting = "unused";
  };
  // The upright rule has only 2 * 100 = 200 dark pixels, but adds a run in each of 100 rows. The
  // staple and the hole appear twice with the same mark, so only the setting can change the
  // answer.
  const Case cases[] = {{"speck", {500, 500, 501, 501}, true},
                        {"thin rule", {300, 300, 899, 301}, false},
                        {"short upright rule, by its runs", {300, 300, 301, 399}, false},
                        {"margin", {0, 0, 45, 1499}, true},
                        {"staple", {100, 100, 200, 120}, false},
                        {"ignored staple", {100, 100, 200, 120}, true, "CBlkPage.Ignore_Corners.Bool"},
                        {"hole", {100, 700, 140, 740}, false},
                        {"ignored hole", {100, 700, 140, 740}, true, "WZT.Ignore.Holes.Enable"}};
  for (const PixelFormat format : kAllFormats) {
    for (const Case& test : cases) {
      StoredPage store(InFormat(Paper(), format));
      FillBox(store.image(), test.mark, {0, 0, 0});
      // The hole record is saved for every case and covers the hole mark exactly: centre 120, 720
      // and diameter 41 span 100 to 140 and 700 to 740. It must not matter until the setting asks
      // for it.
      CHoleDet::YRM_SaveResults(store, Bag::kFrontSide,
                                {0, {{.center = {120, 720}, .diameter = 41, .kind = HoleKind::kRound}}});
      store.Set(test.setting);
      EXPECT_EQ(IsBlank(store), test.blank) << test.what << " in format " << int(format);
    }
  }
}

TEST(BlankPage, SensitivityMovesTheThresholds) {
  // One step up from 0 lowers only the pixel threshold, from 1558 to 1550. At 255 all three are
  // lower, so less content is enough.
  for (const auto [sensitivity, runs, pixels, speck] :
       {std::array{0, 200, 1558, 30}, {1, 200, 1550, 30}, {255, 30, 180, 6}}) {
    StoredPage store(Paper(10));
    store.Set("WZT.Blank.Page.Content.Sensitivity", sensitivity);
    const BlankPageSettings settings = *CBlkPage::YRM_LoadSettings(store, true);
    EXPECT_EQ(std::tie(settings.Min_Count_Edge, settings.Min_Count_Black, settings.Max_Speck_Size),
              std::tie(runs, pixels, speck));
  }
}

TEST(BlankPage, PrintShowingThroughIsNoContentButANoteIs) {
  for (const int dpi : {300, 30}) {
    const Image front =
        MakeTextPage({.width_inches = 4, .height_inches = 5, .dpi = dpi, .pen = {kSansBoldFont, 16}}).image;
    const Image back = Paper(dpi);
    // Farther off than a ghost is looked for without registration.
    const int slip = dpi / 25;
    for (int y = 0; y < back.height(); ++y) {
      // Mirrors the front and moves it right by the slip, 12 pixels at 300 dpi. Starting at the
      // slip keeps the source column within the front. A front value of 240 stays 240 and 0
      // becomes 140, which leaves a pale ghost.
      for (int x = slip; x < back.width(); ++x)
        back.row(y)[x] = 140 + front.row(y)[front.width() - 1 - x + slip] * 100 / 240;
    }
    // The faces are swapped here: the ghost is stored as the front and the text page as the back.
    StoredPage ghost(back, front);
    EXPECT_FALSE(IsBlank(ghost, Face::kBack));
    if (dpi < 100) continue;  // blocks of less than a pixel: all that matters is that the search ends
    EXPECT_TRUE(IsBlank(ghost, Face::kFront));

    StoredPage untested(front, back);
    untested.Set("WZT.Blank.Page.Detect.Bleed.Through", 0);
    EXPECT_FALSE(IsBlank(untested, Face::kBack));

    // Drawn only now, because the stores above must hold the back without the note.
    DrawText(back, {300, 150}, "Paid in full", {kSansBoldFont, 18});
    StoredPage noted(InFormat(front, PixelFormat::kBgr), InFormat(back, PixelFormat::kBgr));
    EXPECT_FALSE(IsBlank(noted, Face::kBack));
  }
}

TEST(Merge, PlacesBothFacesAndTheirResults) {
  struct Case {
    int layout;
    Size size;
    PerFace<PixelPoint> origins;
  };
  // Margins are 50 and the gap between faces is 60. Layout 0 is thus 50 + 100 + 60 + 80 + 50 = 340
  // wide, and the smaller back is centred at 50 + (200 - 50) / 2 = 125. Layouts 3 and 4 mirror 0
  // and 2 by putting the back first.
  const Case cases[] = {{0, {340, 300}, {{50, 50}, {210, 125}}},
                        {2, {200, 410}, {{50, 50}, {60, 310}}},
                        {3, {340, 300}, {{190, 50}, {50, 125}}},
                        {4, {200, 410}, {{50, 160}, {60, 50}}}};
  for (const Case& test : cases) {
    StoredPage store(Image({100, 200}, PixelFormat::kBitonal, {200, 200}, kWhite),
                     Image({80, 50}, PixelFormat::kGray, {200, 200}, 77));
    store.Set("Merge.Sides");
    store.Set("CMergeFB.Type.Int", test.layout);
    ASSERT_EQ(CMergeFB::YRM_ProcessProc(store), kOk);
    ASSERT_EQ(store.image().size(), test.size);
    for (const Face face : kFaces) {
      const PixelPoint origin = test.origins[face];
      EXPECT_EQ(store.Detected(face).page.top_left, ToPoint(origin));
      EXPECT_EQ(store.image().row(origin.y)[origin.x], face == Face::kFront ? 255 : 77);
      // A black frame starts 10 pixels left of each face, and the sheet beyond it is white.
      EXPECT_EQ(store.image().row(origin.y)[origin.x - 10], kBlack);
      EXPECT_EQ(store.image().row(origin.y)[origin.x - 11], kWhite);
    }
  }
}

TEST(Merge, LeavesTheFrontAloneWhenItCannotOrMustNot) {
  // An unknown layout and a size limit of 64 are errors, whereas a limit of 32 and a blank page
  // are valid reasons not to merge and give status 0. The front keeps its size in all four cases.
  const std::tuple<std::string_view, int, int> cases[] = {{"CMergeFB.Type.Int", 5, -9},
                                                          {"Merge.Max.Paper.Size", 64, -103},
                                                          {"Merge.Max.Paper.Size", 32, 0},
                                                          {kIsBlankKey, 1, 0}};
  const Image page({85, 110}, PixelFormat::kGray, {10, 10});
  for (const auto& [key, value, status] : cases) {
    StoredPage store(page, page);
    store.Set("Merge.Sides");
    store.Set(kBlankDeletionKey);
    // The blank flag also goes into the common bag, where a lookup from either side finds it.
    store.Set(key, value);
    EXPECT_EQ(CMergeFB::YRM_ProcessProc(store).code(), status) << key;
    EXPECT_EQ(store.image().size(), page.size());
  }
}

}  // namespace
}  // namespace yelm::test
