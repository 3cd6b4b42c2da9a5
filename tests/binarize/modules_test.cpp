/*
 * Runs the binarizing, despeckling, orientation and histogram modules on an attribute store, the
 * way they meet in a pipeline: each reads its page and settings from the store and leaves images,
 * codes and flags there for the next. Most tests call a module's entry point directly and then
 * inspect the store, often several times over the same store, so what an earlier run left behind
 * matters. The cheque test goes through the whole page call instead, because it needs the code
 * line to be read as well.
 */
#include <gtest/gtest.h>

#include "binarize/binarize_module.h"
#include "binarize/despeckle_module.h"
#include "binarize/histogram_module.h"
#include "binarize/orientation/orientation_module.h"
#include "binarize/orientation/orientation_votes.h"
#include "imaging/color/conversions.h"
#include "imaging/turning/quarter_turns.h"
#include "readers/documents.h"
#include "records/barcodes.h"
#include "records/index_image.h"
#include "records/output_format.h"
#include "support/environment.h"
#include "support/page_call.h"
#include "support/pages.h"

namespace yelm {
namespace {

// A fresh store for each test, with the front as current side. `Stored` looks at the front's
// images only and gives null for one that is absent.
class Modules : public testing::Test {
 protected:
  Modules() {
    test::InitLibrary();
    store.SetCurrentSide(Face::kFront);
  }

  // Must give the same pixels on each call, since a test compares a stored image with a new page.
  static Image Page() {
    return test::MakeTextPage({.width_inches = 4, .height_inches = 3, .margin_inches = 0.3}).image;
  }
  void Set(std::string_view key, int value) { store.SetIntAttribute(Bag::kCommon, key, value); }
  const Image* Stored(std::string_view key) const { return store.FindImageAttribute(Bag::kFrontImage, key); }
  std::optional<int> Code(Face face) const { return store.GetIntAttribute(Bag::kCommon, OrientationCodeKey(face)); }

  AttributeStore store;
};

// The three runs share one store. The first two must leave the grey page in place, or the last
// would have no grey original to move to the colour image's key.
TEST_F(Modules, TheBitonalImageReplacesThePageOrLiesBesideIt) {
  store.SetPageImage(Face::kFront, Page());
  Set(kOutputColorFormatKey, 2);
  ASSERT_EQ(CBinarize::YRM_ProcessProc(store), kOk);
  EXPECT_EQ(Stored(kIndexImageKey), nullptr);

  Set("DetectOrientation.Enable", 1);
  ASSERT_EQ(CBinarize::YRM_ProcessProc(store), kOk);
  EXPECT_TRUE(Stored(kPageImageKey)->is_gray());
  EXPECT_TRUE(test::SamePixels(*Stored(kIndexImageKey), ExpandBitonalImage(*Stored(kAltImageKey))));

  Set(kOutputColorFormatKey, 3);
  ASSERT_EQ(CBinarize::YRM_ProcessProc(store), kOk);
  EXPECT_TRUE(test::SamePixels(*store.GetImageAttribute(Bag::kFrontImage, kPageImageKey), *Stored(kAltImageKey)));
  EXPECT_TRUE(test::SamePixels(*Stored(kColorImageKey), Page()));
}

TEST_F(Modules, DespecklingSparesBarcodes) {
  Image page({200, 100}, PixelFormat::kGray, {200, 200}, kWhite);
  // Two equal specks of 3 by 3 pixels, both under the speckle height of 4 set below. Only the
  // second lies within the barcode's corners, so 9 dark pixels remain out of 18.
  test::FillBox(page, {30, 50, 32, 52}, {});
  test::FillBox(page, {130, 50, 132, 52}, {});
  store.SetPageImage(Face::kFront, std::move(page));
  CBarcode::YRM_SaveResults(store, Bag::kFrontImage,
                            {{.accepted = true,
                              .type = BarcodeTypeIndex::kPatchCode1,
                              .threshold = 128,
                              .corners = ToTetragon({100, 20, 180, 80})}});
  Set("Despeckle_enable_despeckle", 1);
  Set("Despeckle.speckle_height", 4);
  ASSERT_EQ(CBinarize::YRM_ProcessProc(store), kOk);
  ASSERT_EQ(CDespeck::YRM_ProcessProc(store), kOk);
  EXPECT_EQ(test::CountDarkPixels(*Stored(kPageImageKey), {0, 0, 199, 99}), 9);
  // Row 51 crosses both specks. The columns are open paper, the first speck, paper within the
  // barcode and the second speck.
  const uint8_t* labels = Stored(kIndexImageKey)->row(51);
  EXPECT_EQ((std::array<int, 4>{labels[10], labels[31], labels[120], labels[131]}), (std::array{255, 3, 63, 57}));
}

TEST_F(Modules, ABlankBackTakesTheFrontsOrientation) {
  Set("DetectOrientation.Enable", 1);
  const Image upright = test::InFormat(Page(), PixelFormat::kBitonal);
  // Four turns with dark print, then the same four with the image inverted.
  for (int quarters = 0; quarters < 8; ++quarters) {
    // Turning the page the opposite way makes `quarters` the turn that sets it upright, and so the
    // code to expect.
    Image page = RotateImageQuarterTurns(upright, Inverse(TurnOf(quarters)));
    if (quarters >= 4) InvertImageBytes(page);
    store.SetPageImage(Face::kFront, std::move(page));
    store.SetPageImage(Face::kBack, CreateImageLike(upright, kWhite));
    // The previous pass marked both faces as done, and faces so marked would not be examined
    // again.
    for (const Face face : kFaces) store.SetIntAttribute(GetImageBag(face), kOrientationDoneKey, 0);
    ASSERT_EQ(CAOrient::YRM_ProcessProc(store), kOk);
    EXPECT_EQ(Code(Face::kFront), quarters % 4);
    // Seen from behind, a sheet turns the other way: 1 on the front means 3 on the back, while 0
    // and 2 stay the same. Starting from 8 keeps the difference positive up to 7.
    EXPECT_EQ(Code(Face::kBack), (8 - quarters) % 4);
  }
}

TEST_F(Modules, AFaceThatIsDoneKeepsItsCodeAndStandsInForTheOther) {
  Set("DetectOrientation.Enable", 1);
  const Image upright = test::InFormat(Page(), PixelFormat::kBitonal);
  // The networks would call this front upright; only a new examination could undo the code it has.
  store.SetPageImage(Face::kFront, CopyImageRecord(upright));
  Set(OrientationCodeKey(Face::kFront), 1);
  store.SetIntAttribute(Bag::kFrontImage, kOrientationDoneKey, 1);
  ASSERT_EQ(CAOrient::YRM_ProcessProc(store), kOk);
  EXPECT_EQ(Code(Face::kBack), std::nullopt) << "alone, a face that is done is left as it is";

  const struct {
    Image back;
    int code;
    // The blank back gets 3, the mirror of the front's 1. The printed back is examined by itself
    // and gets 0, whatever the front says.
    bool stands_in;  // with the front's certainty
  } kBacks[] = {{CreateImageLike(upright, kWhite), 3, true}, {CopyImageRecord(upright), 0, false}};
  for (const auto& [back, code, stands_in] : kBacks) {
    store.SetPageImage(Face::kBack, CopyImageRecord(back));
    store.SetIntAttribute(Bag::kBackImage, kOrientationDoneKey, 0);
    ASSERT_EQ(CAOrient::YRM_ProcessProc(store), kOk);
    EXPECT_EQ(Code(Face::kFront), 1);
    EXPECT_EQ(Code(Face::kBack), code);
    if (stands_in) {
      EXPECT_EQ(store.GetIntAttribute(Bag::kCommon, OrientationConfidenceKey(Face::kBack)), 100);
    }
    EXPECT_TRUE(store.IsOn(Bag::kBackImage, kOrientationDoneKey));
  }

  // The loop left the back marked as done with an upright page. A new examination would give 0 and
  // the front's mirror 3, so a surviving 2 proves that neither took place.
  Set(OrientationCodeKey(Face::kBack), 2);
  ASSERT_EQ(CAOrient::YRM_ProcessProc(store), kOk);
  EXPECT_EQ(Code(Face::kBack), 2) << "both are done";
}

// A security pattern printed turned behind the fields outvotes the print, so only the code line tells which way up
// the cheque is.
Image ChequeWithPatternBehindItsFields() {
  Image cheque = test::MakeCheque();
  Image pattern = CreateImageLike(cheque, 205);
  for (int y = 40; y < pattern.height(); y += 48) {
    // The start shifts from line to line, -60 at y = 40 and -84 at y = 88, so the words do not
    // line up in columns.
    test::DrawText(pattern, {(y * 7) % 120 - 100, y}, "FIRST UTOPIA SAVINGS BANK   FIRST UTOPIA SAVINGS BANK",
                   {.points = 7.2, .ink = {120, 120, 120}});
  }
  pattern = RotateImageQuarterTurns(pattern, Turn::kHalf);
  constexpr int kCodeLineBand = 700;  // the code line's clear band is left white
  for (int y = 0; y < kCodeLineBand; ++y) {
    // Keeping the darker pixel lays the pattern behind the print without erasing either. It works
    // on one byte per pixel, so the cheque must be grey.
    for (int x = 0; x < cheque.width(); ++x) cheque.row(y)[x] = std::min(cheque.row(y)[x], pattern.row(y)[x]);
  }
  return cheque;
}

nlohmann::json TurnedBy(const test::ProcessedPage& page, const std::string& side = "Front Side") {
  return page.Json(side)["Auto Orientation"]["Image rotated counterclockwise by angle"];
}

TEST(ChequeOrientation, TheCodeLineOverrulesTheNetworksOnBothFaces) {
  const std::string cheque_mode = "_ProcessCheckFront_ _DoRecognizeTextMICR_ ";
  const std::string operations = "_Do90DegreeRotation_4 " + test::kStraighten;
  const Image front = ChequeWithPatternBehindItsFields();
  const Image printed =
      test::MakeTextPage({.width_inches = 6, .height_inches = 2.75, .margin_inches = 0.4, .paper = 230}).image;
  const Image blank = CreateImageLike(front, 230);
  // One feed is upright in colour, the other upside down in grey. A half turn is its own mirror,
  // so both faces should report the same angle.
  for (const auto& [feed, format] : {std::pair{Turn::kNone, PixelFormat::kBgr}, {Turn::kHalf, PixelFormat::kGray}}) {
    const auto scanned = [&](ImageView side) {
      return RotateImageQuarterTurns(test::ScanPage(test::InFormat(side, format)).image, feed);
    };
    const int degrees = 90 * static_cast<int>(feed);
    // A check on the test picture itself: if the networks got it right unaided, the results below
    // would say nothing about the code line.
    ASSERT_NE(TurnedBy(test::ProcessPage(operations, scanned(front))), degrees) << "the networks alone err";
    EXPECT_EQ(TurnedBy(test::ProcessPage(cheque_mode + operations, scanned(front))), degrees) << "simplex";
    // The back must follow the front whether it has print of its own or is blank.
    for (const ImageView back : {ImageView(printed), ImageView(blank)}) {
      const test::ProcessedPage page = test::ProcessPage(cheque_mode + operations, scanned(front), scanned(back));
      ASSERT_EQ(page.status, 0);
      const nlohmann::json lines = page.Json()["Text Lines"]["Lines"];
      ASSERT_EQ(lines.size(), 1U);
      // The reported position is in the turned page, so a code line in the lower half confirms
      // that the image itself was set upright.
      EXPECT_GT(lines[0]["TLy"].get<double>(), page.front.height() / 2) << degrees << ": the code line at the bottom";
      EXPECT_EQ(TurnedBy(page, "Back Side"), degrees);
    }
  }
}

TEST_F(Modules, TheClearestNetworkDecides) {
  // Nothing has been set in the store, so these are the default settings.
  const OrientationSettings settings = *CAOrient::YRM_LoadSettings(store, Bag::kCommon);
  EXPECT_EQ(settings.Enabled_Networks, 0x3FU);
  EXPECT_EQ(settings.networks[6].Confidence_Thr, 72);
  // The four numbers are votes, one for each direction. 20 against 5 is clear enough to accept; 10
  // against 9 is not.
  EXPECT_TRUE(DecideOrientation({20, 5, 0, 1}, 1, settings).accepted);
  EXPECT_FALSE(DecideOrientation({10, 0, 9, 0}, 1, settings).accepted);
  // The second is clearer than the first but not accepted, and the third has too few votes.
  EXPECT_EQ(ChooseOrientationNetwork({{{}, {20, 10, 0, 1}, {0, 20, 0, 8}, {0, 0, 7, 0}}}, settings).slot, 1);
  // A lead of 9 to 1 beats one of 20 to 10, although it rests on fewer votes.
  EXPECT_EQ(ChooseOrientationNetwork({{{}, {20, 10, 0, 1}, {}, {}, {0, 0, 9, 1}}}, settings).direction, 2);
  // Even with as few as 2 and 3 votes a direction comes out, that of the larger count.
  EXPECT_EQ(ChooseOrientationNetwork({{{}, {2, 0, 0, 0}, {0, 0, 0, 3}}}, settings).direction, 3);
}

TEST_F(Modules, TheHistogramPutsItsLevelBetweenPrintAndPaper) {
  store.SetPageImage(Face::kFront, Page());
  // The refused value comes first, and the same store must then work once it is put right.
  Set("Contrast.samples", 48);
  EXPECT_EQ(CHistogram::YRM_ProcessProc(store), kInvalidParameter);
  Set("Contrast.samples", 0);
  ASSERT_EQ(CHistogram::YRM_ProcessProc(store), kOk);
  EXPECT_EQ(store.GetIntAttribute(Bag::kFrontSide, "Contrast.detected_brightness"), 125);
  // With samples at 0 every pixel counts: 4 by 3 inches at 300 dpi.
  EXPECT_EQ(store.GetIntAttribute(Bag::kFrontSide, "Histogram.total_pixels"), 1200 * 900);
}

}  // namespace
}  // namespace yelm
