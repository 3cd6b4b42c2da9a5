/*
 * Checks how colour is detected, dropped, bleached and corrected on small synthetic pages. The
 * first test calls the detector directly; the others go through the page call, with operations and
 * settings joined into one string. Nearly all start from the same page of black print, to which a
 * test adds a coloured box, noise or a tinted paper. The last test checks that settings with
 * impossible values are refused before they are used.
 */
#include <gmock/gmock.h>

#include "binarize/color/color_correction.h"
#include "binarize/color/color_detection.h"
#include "imaging/geometry/tetragon.h"
#include "support/environment.h"
#include "support/page_call.h"
#include "support/pages.h"

namespace yelm {
namespace {

using test::kAsIs;
using test::Setting;

// Channels stand in the order blue, green, red, so the ink below is red by its last value.
constexpr Bgr kPaper{240, 240, 240};
constexpr Bgr kRedInk{60, 60, 210};

// Prints seven lines, at y = 150 to 750, which leaves the top and left margins free for tests that
// sample bare paper.
Image TextOn(Bgr paper) {
  Image page({900, 900}, PixelFormat::kBgr, {300, 300});
  test::FillBox(page, page.bounds(), paper);
  for (int y = 150; y < 800; y += 100) test::DrawText(page, {100, y}, "Black print on a page");
  return page;
}

TEST(ColorDetection, TellsColourFromItsLookAlikes) {
  // Detection covers the whole page, since its corners are those of the image.
  const auto content = [](Bgr paper, std::optional<Rect> red, ColorDetectSettings settings = {}) {
    const Image page = TextOn(paper);
    if (red) test::FillBox(page, *red, kRedInk);
    return DetectPageColor(page, ImageCorners(page.size()), settings)->content;
  };
  constexpr Bgr kYellow{140, 225, 235};
  EXPECT_EQ(content(kPaper, {}), ColorContent::kNone);
  // Box sides are inclusive, so the streak is 2 pixels wide over the full height and the speck 21
  // by 21. The stamp that counts as a small object is 101 by 101, and the large area 401 by 401,
  // about a fifth of the page.
  EXPECT_EQ(content(kPaper, Rect{700, 0, 701, 899}), ColorContent::kNone) << "a streak";
  EXPECT_EQ(content(kPaper, Rect{664, 304, 684, 324}), ColorContent::kNone) << "a speck";
  EXPECT_EQ(content(kPaper, Rect{650, 300, 750, 400}), ColorContent::kSmallObjects);
  EXPECT_EQ(content(kPaper, Rect{400, 300, 800, 700}), ColorContent::kLargeArea);
  EXPECT_EQ(content(kYellow, {}), ColorContent::kBackground);
  // Dropping the background removes the yellow from the verdict, yet a red stamp on that same
  // paper must still be found.
  EXPECT_EQ(content(kYellow, {}, {.drop_color_background = true}), ColorContent::kNone);
  EXPECT_EQ(content(kYellow, Rect{650, 300, 750, 400}, {.drop_color_background = true}), ColorContent::kSmallObjects);
}

// Without merging, the plain front turns bitonal and the stamped back stays in colour. A merged
// image holds both faces, so the stamp keeps all of it in colour.
TEST(ColorDetection, ChoosesTheFormatOfEachFaceUnlessTheyMerge) {
  const Image plain = TextOn(kPaper);
  const Image stamped = TextOn(kPaper);
  test::FillBox(stamped, {650, 300, 750, 400}, kRedInk);
  const test::ProcessedPage page = test::ProcessPage(kAsIs + "_DoColorDetection_ _DoBinarization_", plain, stamped);
  EXPECT_TRUE(page.front.is_bitonal());
  EXPECT_TRUE(page.back.is_color());
  EXPECT_TRUE(test::ProcessPage(kAsIs + "_DoColorDetection_ _DoMergeFrontBack_", plain, stamped).front.is_color());
}

TEST(ColorDetection, KeepsAColourPageInColourWhenGreyIsAskedFor) {
  const Image plain = TextOn(kPaper);
  const Image stamped = TextOn(kPaper);
  test::FillBox(stamped, {650, 300, 750, 400}, kRedInk);
  // Runs with and without straightening must agree. The plain front comes out bitonal although
  // grey output was asked for.
  for (const std::string& detection : {kAsIs, test::kStraighten}) {
    const test::ProcessedPage page = test::ProcessPage(detection + "_DoColorDetection_ _DoGrayOutput_", plain, stamped);
    EXPECT_TRUE(page.front.is_bitonal()) << detection;
    EXPECT_TRUE(page.back.is_color()) << detection;
  }
}

TEST(Dropout, RemovesTheFormAndKeepsWhatWasWrittenOnIt) {
  const Image form = TextOn(kPaper);
  // The reddish box plays the form, and the word is drawn on top of it afterwards. The first pixel
  // checked lies in the box above the word, the second on bare paper; both must end up pure white.
  // The word must still cover more than a fifth of its own box with dark pixels.
  test::FillBox(form, {600, 80, 820, 820}, {120, 130, 190});
  const Rect text = test::DrawText(form, {620, 400}, "Filled");
  const Image page = test::ProcessPage(kAsIs + "_DoColorDropOut_", form).front;
  EXPECT_EQ(test::PixelAt(page, 700, 200), (Bgr{255, 255, 255}));
  EXPECT_EQ(test::PixelAt(page, 50, 50), (Bgr{255, 255, 255}));
  EXPECT_GT(test::CountDarkPixels(page, text), text.area() / 5);
}

TEST(Bleach, FlattensOrSnapsThePaperAndLeavesPrint) {
  const Image scan = TextOn({216, 226, 232});
  // Without noise the paper would be even from the start, and the comparison along row 20 would
  // pass on an untouched page.
  test::AddNoise(scan, 7);
  const Image flat = test::ProcessPage(kAsIs + "_DoBackgroundSmoothing_", scan).front;
  for (int x = 1; x < 100; ++x) ASSERT_EQ(test::PixelAt(flat, x, 20), test::PixelAt(flat, 0, 20));
  EXPECT_EQ(test::CountDarkPixels(flat, flat.bounds()), test::CountDarkPixels(scan, scan.bounds()));

  const auto paper_with = [&](const std::string& settings) {
    return test::PixelAt(test::ProcessPage(kAsIs + "_DoBackgroundSmoothing_" + settings, scan).front, 20, 20);
  };
  const std::string snap = Setting("Color.BackgroundBleach.Snap.To.White.Enable", 1);
  EXPECT_EQ(paper_with(Setting("Color.BackgroundBleach.Choice", 3)), Bgr{});
  EXPECT_EQ(paper_with(snap), (Bgr{255, 255, 255}));
  // At these limits the paper, whose channels differ by up to 16, is no longer snapped to white
  // and comes out as from plain smoothing.
  EXPECT_EQ(paper_with(snap + Setting("CBleach.Snap_White_White_Thr.Int", 255) +
                       Setting("CBleach.Snap_White_Channel_Diff.Int", 1)),
            test::PixelAt(flat, 20, 20));
}

TEST(ColorCorrection, AppliesAProfileFile) {
  ColorProfile profile{};
  profile[kBlue][18] = 1;   // red
  profile[kGreen][13] = 1;  // green squared
  profile[kRed][19] = -5;
  const test::ScratchFolder scratch;
  // The profile file is the raw bytes of the table. The test expects a file that ends right after
  // the table to be refused as bad, so the good one carries extra bytes.
  const std::string bytes(reinterpret_cast<const char*>(&profile), sizeof profile);
  test::WriteFile(scratch / "whole", bytes + "tail");
  test::WriteFile(scratch / "cut", bytes);

  const Image image({30, 30}, PixelFormat::kBgr, {300, 300}, 101);
  const auto correct = [&](const char* name) {
    return test::ProcessPage(
        kAsIs + Setting("CColorCorr.Enable", 1) + Setting("CColorCorr.Profile_Name.String", scratch / name), image);
  };
  // Every channel starts at 101. Green squared is 10201 and stops at 255, and red has only a
  // negative coefficient, so it stops at 0.
  EXPECT_EQ(test::PixelAt(correct("whole").front, 3, 3), (Bgr{100, 255, 0}));
  EXPECT_EQ(correct("cut").status, YELM_ERROR_BAD_FILE);
  EXPECT_EQ(correct("absent").status, YELM_ERROR_CANNOT_OPEN);
  EXPECT_GT(test::PixelAt(test::ProcessPage(kAsIs + Setting("CColorAdj.Enable", 1), image).front, 3, 3)[kRed], 101);
}

// Each would divide by zero, never end a loop or read outside a table if it were taken.
TEST(ColorSettings, ThoseThatCannotWorkAreRefused) {
  // Switches on every step whose settings are spoilt below, as a step that is off might not look
  // at them.
  const std::string everything = kAsIs + "_DoColorDetection_ _DoBinarization_ _DoColorDropOut_ " +
                                 Setting("Halftone.Enable", 1) + Setting("DetectOrientation.Enable", 1) +
                                 Setting("CColorAdj.Enable", 1);
  const Image page = TextOn(kPaper);
  // Shows that the base string works by itself, so a refusal below comes from the one entry added
  // to it.
  ASSERT_EQ(test::ProcessPage(everything, page).status, 0);
  const std::vector<std::string> refused = {
      Setting("CBinarize.Wei_Blue_To_Gray.Int", 0) + Setting("CBinarize.Wei_Green_To_Gray.Int", 0) +
          Setting("CBinarize.Wei_Red_To_Gray.Int", 0),
      Setting("CBinarize.Min_Auto_Brightness_3.Int", -1),
      Setting("CBinarize.Max_Speck_Count.Int", 0),
      Setting("CBinarize.DM_Step.Int", -8),
      Setting("CAOrient.Num_Act_To_Avg.Int", 0),
      Setting("CDetectColorObjects.ScaleSize.Int", 0),
      Setting("CDetectColorObjects.PictureBlockDist.Int", -1),
      Setting("CDetectColorObjects.MaxBkgColors.Int", 0),
      Setting("CColrDet.max_area_thr.Int", 0),
      Setting("CColrDet.Max_Color_Clusters.Int", 2),
      Setting("CHalfTone.SliderPosNeutral.Int", 101),
      Setting("CColorAdj.Slider_Pos_Neutral.Int", -1),
  };
  for (const std::string& settings : refused) {
    EXPECT_EQ(test::ProcessPage(everything + settings, page).status, YELM_ERROR_INVALID_PARAMETER) << settings;
  }
}

}  // namespace
}  // namespace yelm
