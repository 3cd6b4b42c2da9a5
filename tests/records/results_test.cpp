/*
 * Checks what the record classes read back from an attribute store, and two geometry helpers that
 * need no store. A test either loads from an empty or hand-filled store, to see defaults and
 * derived values, or saves a record first and loads it again. Values in the common bag can fill
 * the gaps of a list that was saved for the front image.
 */
#include <gtest/gtest.h>

#include "imaging/geometry/tetragon.h"
#include "records/barcode_settings.h"
#include "records/color_objects.h"
#include "records/page_boundary.h"
#include "records/page_detect_results.h"
#include "records/text_lines.h"

namespace yelm {
namespace {

TEST(PageDetectResults, DefaultToTheWholeImage) {
  const PageDetectResults results = CSkwDet::YRM_LoadResults(AttributeStore(), Bag::kFrontSide, {2480, 3508});
  EXPECT_EQ(results.use_page, ImageCorners({2480, 3508}));
  EXPECT_EQ(results.deskew.RotHeight, 3508);
  EXPECT_EQ(results.deskew.side_crop_confidence.top, 100);
  EXPECT_EQ(results.page_color, (Bgr{255, 255, 255}));
}

TEST(PageDetectResults, SurviveTheStoreAndInformTheHost) {
  PageDetectResults saved;
  saved.use_page.top_left = {1275.7, 99.9};
  saved.sides.bottom = {1, 2, 3, 4};
  saved.roi = ImageCorners({5, 5});
  saved.deskew.Angle = -1.237;
  saved.page_color = {40, 200, 100};
  saved.scanner_bkg.Scanner_Bkg_Is_Black = true;
  AttributeStore store;
  CSkwDet::YRM_SavePageDetectResults(store, Bag::kFrontSide, saved, {300, 300});

  // Reads through kFrontImage what was saved under kFrontSide. The size {10, 10} has nothing to do
  // with the saved page, so corners made up from it would not match the saved ones.
  const PageDetectResults loaded = CSkwDet::YRM_LoadResults(store, Bag::kFrontImage, {10, 10});
  EXPECT_EQ(loaded.use_page, saved.use_page);
  EXPECT_EQ(loaded.sides, saved.sides);
  EXPECT_EQ(loaded.page_color, saved.page_color);
  EXPECT_EQ(loaded.roi, Tetragon{}) << "not in use";
  // Corners are cut to whole pixels and then scaled to 1200 per inch: at 300 dpi, 1275.7 gives
  // 1275 * 4 = 5100 and 99.9 gives 99 * 4 = 396. The angle is in hundredths, cut toward zero, so
  // -1.237 gives -123. The first entry has to name std::pair, because the type of the list is
  // deduced from it.
  for (const auto& [key, value] : {std::pair{"upper_left_x_detected", 5100},
                                   {"upper_left_y_detected", 396},
                                   {"skew_angle_detected", -123},
                                   {"SkewCorrection.fill_value", 0}}) {
    EXPECT_EQ(store.GetIntAttribute(Bag::kFrontSide, key), value) << key;
  }
  EXPECT_EQ(store.GetByteAttribute(Bag::kFrontSide, "CSkewDetect.Page_Gray.Byte"), 164);
}

TEST(StoredList, ACountSetFromOutsideMakesUpNoItems) {
  AttributeStore store;
  // Only the count is stored, with no item behind it. A loader that believed it would try to make
  // some two billion items; the list must come back empty instead.
  store.SetIntAttribute(Bag::kCommon, "CBinarize.Num_Color_Objects.Int", INT32_MAX);
  EXPECT_TRUE(CDetectColorObjects::YRM_LoadResults(store, Bag::kFrontImage).items.empty());
}

TEST(TextLines, TakeTheRecognisersSettingsWhereTheyHaveNone) {
  AttributeStore store;
  store.SetStringAttribute(Bag::kCommon, "CRecText.FieldTemplate.String", "1:1[0-9]");
  CFindText::YRM_SaveResults(store, Bag::kFrontImage, {true, {{}, {.FieldTemplate = "own", .NetworkIndex = 3}}});
  const TextLineList list = CFindText::YRM_LoadResults(store, Bag::kFrontImage);
  // Stops the test on a wrong size, since the lines below index both items.
  ASSERT_EQ(list.Lines.size(), 2U);
  EXPECT_EQ(list.Lines[0].FieldTemplate, "1:1[0-9]");
  EXPECT_EQ(list.Lines[0].NetworkIndex, kGenericNetworkIndex);
  EXPECT_EQ(list.Lines[1].FieldTemplate, "own");
  EXPECT_EQ(list.Lines[1].NetworkIndex, 3);

  // Saving an empty list over two lines must not let the earlier two come back on the next load.
  CFindText::YRM_SaveResults(store, Bag::kFrontImage, {});
  EXPECT_TRUE(CFindText::YRM_LoadResults(store, Bag::kFrontImage).Lines.empty());
}

TEST(Barcodes, CornersAreRelabelledByPosition) {
  // The box is slightly tilted: its leftmost corner is the bottom left one (x = 9), and the top
  // right corner lies 4 lower than the top left.
  const Tetragon upright{{10, 10}, {110, 14}, {9, 40}, {109, 44}};
  Tetragon labelled = upright;
  for (int quarters = 0; quarters < 4; ++quarters) {
    Tetragon ordered = labelled;
    OrderBarcodeCorners(ordered);
    EXPECT_EQ(ordered, upright) << quarters;
    // Passes the labels on by a quarter turn while the points stay put, so in the second round
    // top_left holds (110, 14). Round 0 checks that corners already in order are left alone.
    labelled = {labelled.top_right, labelled.bottom_right, labelled.top_left, labelled.bottom_left};
  }
}

TEST(Barcodes, SettingsDeriveDirectionsLimitsAndTypes) {
  AttributeStore store;
  EXPECT_EQ(CBarcode::YRM_LoadSettings(store)->search_directions, 15);
  store.SetIntAttribute(Bag::kCommon, "CBarcode.Search_90_Degrees.Bool", 1);
  store.SetIntAttribute(Bag::kCommon, "CBarcode.BarPerPageMax.Int", -1);
  store.SetIntAttribute(Bag::kCommon, "CBarcode.BC_PatchCodeAll.Bool", 1);
  store.SetIntAttribute(Bag::kCommon, "CBarcode.BC_128.Bool", 2);
  store.SetDoubleAttribute(Bag::kCommon, "CBarcode.BC_3of9_MinWidth.Double", 1.5);
  const BarcodeSettings settings = *CBarcode::YRM_LoadSettings(store);
  // With no direction chosen all four bits are set (15); choosing 90 degrees leaves just its own
  // bit, 4.
  EXPECT_EQ(settings.search_directions, 4);
  EXPECT_EQ(settings.per_page_max, 64);
  // The one patch code key sets six neighbouring bits, 12 to 17, and BC_128 with the value 2 adds
  // none.
  EXPECT_EQ(settings.symbology_mask(), 0x3F000);
  EXPECT_EQ(settings.types[0].min_width, 1.5);
}

TEST(PageBoundary, ACornerPairGivesFittedAndCropSides) {
  TetragonSides sides;
  TetragonSidesFromCornerPair({true, ToTetragon({12, 22, 88, 78}), ToTetragon({10, 20, 90, 80})}, sides);
  // The last two numbers are the fitted and the crop position of the side, 88 and 90 here, in the
  // order of the two boxes passed in.
  EXPECT_EQ(sides.right, (SideEquation{0, 0, 88, 90}));
  EXPECT_EQ(sides.top, (SideEquation{0, 0, 22, 20}));
}

}  // namespace
}  // namespace yelm
