/*
 * Checks how settings become a binarizer setup and what that setup makes of generated pages. Most
 * tests go through two helpers, which fill a fresh attribute store, load the setup from it and
 * binarize the whole image. Text quality is scored against a bitonal copy of the page made before
 * it was shaded, or by counting components and dark pixels where specks matter. The last test
 * feeds extreme settings, sizes and resolutions and asks only that a setup which loads also runs.
 */
#include <gtest/gtest.h>

#include "binarize/thresholding/dot_matrix.h"
#include "binarize/thresholding/page_binarizer.h"
#include "binarize/thresholding/speck_refinement.h"
#include "imaging/bitonal/components.h"
#include "imaging/geometry/tetragon.h"
#include "imaging/turning/quarter_turns.h"
#include "support/environment.h"
#include "support/pages.h"

namespace yelm {
namespace {

using Settings = std::vector<std::pair<std::string, int>>;

// Uses a new store for each call, so no setting carries over to the next. The Result is handed
// back unopened because some tests expect loading to fail.
Result<BinarizerSetup> SetupWith(const Settings& settings) {
  test::InitLibrary();
  AttributeStore store;
  for (const auto& [key, value] : settings) store.SetIntAttribute(Bag::kCommon, key, value);
  return LoadBinarizerSetup(store);
}

// Opens both results without a check, so it is only for settings that are expected to load and
// run.
BinarizedPage Binarized(ImageView image, const Settings& settings = {}) {
  return *BinarizePageImage(*SetupWith(settings), image, {ImageCorners(image.size())});
}

// Its sides are odd.
Image SmallPage(Bgr ink = {20, 20, 20}) {
  const Image page =
      test::MakeTextPage({.width_inches = 4, .height_inches = 3, .margin_inches = 0.3, .pen = {.ink = ink}}).image;
  // The rectangle includes its last column and row, which gives 1197 by 899 pixels.
  return CopyImageRect(page, {0, 0, 1196, 898});
}

double FMeasure(ImageView found, ImageView truth) {
  int both = 0;
  for (int y = 0; y < truth.height(); ++y) {
    for (int x = 0; x < truth.width(); ++x) both += IsBlack(found.row(y), x) && IsBlack(truth.row(y), x);
  }
  // Twice the shared black over the black of both images. If the truth has 100 black pixels and 80
  // of them are found with nothing else, this is 160 / 180 = 0.89. Two blank images give 0 / 0,
  // and that fails a greater-than check.
  return 2.0 * both / (test::CountDarkPixels(found, found.bounds()) + test::CountDarkPixels(truth, truth.bounds()));
}

TEST(BinarizeSettings, FollowTheHostAndTheSliders) {
  const BinarizeSettings manual = SetupWith({{"intelligent_contrast_enabled", 0},
                                             {"edge_threshold", 90},
                                             {"Contrast.detected_brightness", 150},
                                             {"CBinarize.Contrast_Slider_Pos.Int", 9},
                                             {"CBinarize.Cleanup_Slider_Pos.Int", 9},
                                             {"CBinarize.Wei_Red_To_Gray.Int", 9},
                                             {"CBinarize.Wei_Red_To_Gray_3.Int", 2},
                                             {"CBinarize.Sand1x1_3.Bool", 0}})
                                      ->binarize;
  EXPECT_EQ(manual.EdgeThreshold, 90);
  // The stored brightness of 150 comes out inverted, as 255 - 150.
  EXPECT_EQ(manual.BrightnessThreshold, 105);
  EXPECT_FALSE(manual.Smooth_Image || manual.Sand1x1);
  EXPECT_EQ(manual.allowed_contrast, (Span{13, 100}));
  EXPECT_EQ(manual.specks.Small_Speck_Thr, 50);
  // Both the plain key, with 9, and the key ending in _3, with 2, are set; the one with the ending
  // wins.
  EXPECT_EQ(manual.gray_weights.red, 2);
  EXPECT_EQ(manual.Auto_Contrast_Coe, BinarizeSettings().Auto_Contrast_Coe);

  AttributeStore store;
  store.SetStringAttribute(Bag::kCommon, "CBinarize.Auto_Contrast_Coe_1.String", "1,-2.5 3  ");
  const BinarizeSettings first = *CBinarize::YRM_LoadSettings(store, {.contrast_slider = 1});
  // Commas and spaces both separate numbers. The last number becomes the constant and those before
  // it fill the coefficients from the front, so the other seven stay 0.
  EXPECT_EQ(first.Auto_Contrast_Coe, (std::array<double, 9>{1, -2.5}));
  EXPECT_EQ(first.Auto_Contrast_Const, 3);

  for (const char* key : {"CBinarize.Step_3.Int", "CBinarize.Block_Step.Int", "CAOrient.Max_Comp_Page_Ratio.Int"}) {
    EXPECT_EQ(SetupWith({{key, 0}}).status(), kInvalidSetting) << key;
  }
}

TEST(Binarizer, ContrastScales) {
  // The scale is not one straight line: 40 gives 14.8 per unit of contrast, 100 gives 8.9 and 180
  // gives 14.8 again.
  for (const auto& [contrast, gradient] : {std::pair{5, 74}, {13, 195}, {40, 592}, {100, 894}, {180, 2657}}) {
    EXPECT_EQ(EdgeSensitivity{contrast}.gradient_threshold(), gradient);
  }
  EXPECT_EQ(EstimateContrastFromHistogram({}, {0, 255}, {}), 0);
  EXPECT_EQ(EstimateContrastFromHistogram({}, {0, 255}, {100}), 16);
}

TEST(Binarizer, EveryRoadKeepsTheTextOfAShadedPage) {
  const Image page = SmallPage();
  const Image truth = test::InFormat(page, PixelFormat::kBitonal);
  for (int y = 0; y < page.height(); ++y) {
    // The left edge keeps its tone and the right edge falls to about 40 percent, so paper of 240
    // ends at 96 there. The truth was taken before this step and stays unshaded.
    for (int x = 0; x < page.width(); ++x) page.row(y)[x] = page.row(y)[x] * (2000 - x) / 2000;
  }
  test::AddNoise(page, 4);
  const Settings roads[] = {{},
                            {{"CBinarize.Enhance_Binarization.Int", 1}},
                            {{"CBinarize.Enhance_Binarization.Int", 1}, {"CBinarize.Do_Adv_Clarity.Bool", 0}},
                            {{"WZT.Analyze.Color.Enable", 1}, {"CBinarize.Contrast_Slider_Pos.Int", 2}},
                            {{"intelligent_contrast_enabled", 0},
                             {"intelligent_brightness_enabled", 0},
                             {"global_threshold", 200},
                             {"CBinarize.Do_Adv_Clarity.Bool", 0}}};
  for (const Settings& settings : roads) {
    const BinarizedPage gray = Binarized(page, settings);
    ASSERT_EQ(gray.bitonal.size(), page.size());
    // The pointer difference is the index of the road, which names it in a failure.
    EXPECT_GT(FMeasure(gray.bitonal, truth), 0.88) << &settings - roads;
    EXPECT_GT(FMeasure(Binarized(test::InFormat(page, PixelFormat::kBgrx), settings).bitonal, truth), 0.88);
  }
}

// With speck refinement a fixed contrast is given as such, and the passes go on with its edge level.
TEST(Binarizer, AFixedContrastGoesOnAsItsEdgeLevel) {
  const Image page = SmallPage();
  const Settings fixed = {{"intelligent_contrast_enabled", 0}, {"edge_threshold", 128}};
  const auto reported = [&](bool refined, bool in_two_passes) {
    Settings settings = fixed;
    settings.emplace_back("CBinarize.Do_Adv_Clarity.Bool", refined);
    settings.emplace_back("CBinarize.Enhance_Binarization.Int", in_two_passes);
    return Binarized(page, settings).thresholds.contrast;
  };
  EXPECT_EQ(reported(false, false), 128);
  // Refinement alone changes the unit of the report; without it the 128 above comes back as given.
  EXPECT_EQ(reported(true, false), ContrastToEdgeLevel(128));
  // The reduced pass reports 15, and the full pass takes 15 + 20 as a contrast of its own.
  EXPECT_EQ(reported(true, true), ContrastToEdgeLevel(35));
  EXPECT_EQ(reported(false, true), 120);
}

TEST(Binarizer, AColourChannelShowsWhatGreyHides) {
  const Image page({300, 200}, PixelFormat::kBgr, {300, 300}, 200);
  const Rect stroke{100, 50, 102, 150};
  // With the usual luma weights this colour has a grey of about 190 against paper of 200, but its
  // red is 130. The stroke covers 3 * 101 = 303 pixels, so the last check wants nearly all of
  // them.
  test::FillBox(page, stroke, {255, 208, 130});
  EXPECT_LT(test::CountDarkPixels(Binarized(page).bitonal, stroke), 10);
  EXPECT_GT(test::CountDarkPixels(Binarized(page, {{"WZT.Analyze.Color.Enable", 1}}).bitonal, stroke), 290);
}

TEST(Binarizer, RefinementRemovesSpecks) {
  const Image page = SmallPage();
  for (int y = 20; y < page.height() - 20; y += 9) {
    for (int x = 20; x < page.width() - 20; x += 11) {
      // Only bare paper gets a speck, so no letter is damaged by the grid.
      if (page.row(y)[x] == 240) test::FillBox(page, {x, y, x, y}, {195, 195, 195});
    }
  }
  const Settings unsmoothed = {{"CBinarize.Smooth_Image_3.Bool", 0},
                               {"CBinarize.Max_Allowed_Contrast_3.Int", 100},
                               {"CBinarize.Bkg_Suppression_Coe_3.Int", 0}};
  Settings unrefined = unsmoothed;
  unrefined.emplace_back("CBinarize.Do_Adv_Clarity.Bool", 0);
  Settings by_lines = unsmoothed;
  by_lines.emplace_back("CBinarize.Text_By_Auto_Orientation.Bool", 0);
  // The same page without refinement is the yardstick: refining must leave less than a third of
  // its components.
  const size_t with_specks = FindComponents(Binarized(page, unrefined).bitonal)->size();
  for (const Settings& settings : {unsmoothed, by_lines}) {
    const BinarizedPage refined = Binarized(page, settings);
    EXPECT_LT(FindComponents(refined.bitonal)->size() * 3, with_specks);
    EXPECT_GT(FMeasure(refined.bitonal, test::InFormat(page, PixelFormat::kBitonal)), 0.85);
  }
}

// Characters that the networks know but that stand alone, among specks, are text though no line holds them.
TEST(Binarizer, LoneCharactersStayTextBesideTheLines) {
  const Image page({1200, 900}, PixelFormat::kBitonal, {300, 300}, kWhite);
  Vector<Rect> letters;
  for (int i = 0; i < 6; ++i) {
    letters.push_back(
        test::DrawText(page, {100 + 180 * i, 100 + 120 * i}, std::string(1, "RKEGAH"[i]), {.points = 36}));
  }
  // A row of 40 specks, each 2 by 2 pixels, far below the last letter. None of it may enter the
  // text mask.
  for (int i = 0; i < 40; ++i) test::FillBox(page, {30 + 29 * i, 860, 31 + 29 * i, 861}, {});
  const Image text = *BuildTextComponentMask(*SetupWith({}), page);
  int kept = 0;
  for (const Rect& letter : letters) kept += test::CountDarkPixels(text, letter) > 0;
  EXPECT_EQ(kept, 6);
  EXPECT_EQ(test::CountDarkPixels(text, {0, 850, 1199, 870}), 0);
}

TEST(Binarizer, DotMatrixPrintIsNoSpecks) {
  const Image page({1000, 600}, PixelFormat::kBitonal, {200, 200}, kWhite);
  for (int y = 50; y < 550; ++y) {
    // Ten print lines start 50 rows apart. Each has seven dot rows, at offsets 0, 3, 6 and so on
    // to 18, with a dot in every third column, so no two dots touch.
    for (int x = 0; x < 1000 && y % 50 < 20 && y % 50 % 3 == 0; x += 3) SetBlack(page.row(y), x);
  }
  EXPECT_EQ(CountDotMatrixLines({}, page, 10), 100);
  // A quarter turn must not change the count, so print that runs down the page is found as well.
  EXPECT_EQ(CountDotMatrixLines({}, RotateQuarterAndFlip(page), 10), 100);
  EXPECT_FALSE(AnalyzeSpecks({}, page, 0)->empty());
  // The same dots that count as specks above yield none once the check is on.
  EXPECT_TRUE(AnalyzeSpecks({.DotMatrixCheck = true}, page, 0)->empty());
}

TEST(Binarizer, SurvivesAnySizeResolutionAndSetting) {
  const char* keys[] = {"Edge_Aggr",
                        "Step_In_3",
                        "Step_3",
                        "Block_Step",
                        "Speck_Score_Coeff",
                        "Min_Allowed_Contrast_3",
                        "Max_Allowed_Contrast_3",
                        "Bkg_Suppression_Coe_3",
                        "Penalty_Flat_3",
                        "Min_Auto_Brightness_3",
                        "Max_Auto_Brightness_3",
                        "Enhanced_Run_Contrast_Delta_3",
                        "Min_Comp_Size_3",
                        "Max_Speck_Count",
                        "DM_Step",
                        "DM_Line_Height",
                        "DM_Blank_Lines",
                        "DM_Line_Jump",
                        "Allowed_Text_Loss_Perc_3",
                        "Wei_Red_To_Gray"};
  // The corners reach from -50 to 500, past both sides of even the widest image here, which has 97
  // columns.
  const BarcodeResults barcodes = {{.corners = ToTetragon({-50, 10, 500, 90})}};
  int round = 0;
  for (const char* key : keys) {
    for (const int value : {0, -1, 1, 255, 100'000, 1'000'000, INT_MAX}) {
      // The list is evaluated from left to right, so the increment comes first and the later uses
      // of round see the new number. That varies the other options from one value to the next.
      const auto setup = SetupWith({{std::string("CBinarize.") + key, value},
                                    {"CBinarize.Enhance_Binarization", ++round % 2},
                                    {"Advanced_Threshold_Dot_Matrix_Image_Enable", 1},
                                    {"WZT.Dither.Detection.Enable", round % 5 == 0}});
      // Loading may refuse a value. What it accepts must then binarize at each size and
      // resolution.
      if (!setup.ok()) continue;
      for (const Size size : {Size{1, 1}, Size{24, 25}, Size{97, 51}}) {
        for (const int dpi : {0, 200, INT_MAX}) {
          Image image = test::RandomImage(size, round % 3 == 0 ? PixelFormat::kBgr : PixelFormat::kGray);
          image.set_resolution({dpi, dpi});
          ASSERT_EQ(BinarizePageImage(*setup, image, {ImageCorners(size), barcodes}).status(), kOk) << key << value;
        }
      }
    }
  }
}

}  // namespace
}  // namespace yelm
