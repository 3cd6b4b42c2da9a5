/*
 * Checks the profiler, which derives detection settings from sample scans with known corners and
 * writes them out as a profile. The file readers are tried on small files in a scratch folder, the
 * rules for names, levels and tilts on plain values. Later steps share a ProfilerState: its
 * defaults have to be loaded first, its targets describe the sample images, and analysis writes
 * duplex and level settings back into it. Messages go to fixed character buffers, which the tests
 * read as text.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/attribute_store.h"
#include "core/text.h"
#include "imagefiles/image_file.h"
#include "pagedetect/profiler/background_settings.h"
#include "pagedetect/profiler/confidence_minimums.h"
#include "pagedetect/profiler/profile_text.h"
#include "pagedetect/profiler/profiler_files.h"
#include "pagedetect/profiler/threshold_search.h"
#include "support/environment.h"
#include "support/pages.h"

namespace yelm {
namespace {

// Reads up to the first zero byte. The buffers start out zeroed, so one that was never written
// gives an empty string.
std::string Messages(const std::array<char, 4000>& buffer) { return buffer.data(); }

// A key counts only in its exact case and at the start of a line: the lower-case max_offset does
// not replace 40, and the line starting with a hash leaves WEI_STUCK at 100. A step of 0 is
// refused with a message and the step stays 1, since sampling with it would not advance.
TEST(ProfilerParameters, TakeExactKeysFromWholeLinesAndRefuseAStepOfZero) {
  const test::ScratchFolder folder;
  const std::string path = folder / "parameters.txt";
  test::WriteFile(path,
                  "MAX_OFFSET 40\nmax_offset 30\n# WEI_STUCK 7\nCOE_BKG_VAR 90\nSAMPLING_STEP 0\nGOOD_CROP_CONF 9");
  std::array<char, 4000> buffer{};
  const ProfilerParameters read = ReadProfilerParameters(path.c_str(), {MessageBuffer(buffer), false});
  EXPECT_EQ(read.MAX_OFFSET, 40);
  EXPECT_EQ(read.WEI_STUCK, 100);
  EXPECT_EQ(read.COE_BKG_VAR, 90);
  EXPECT_EQ(read.SAMPLING_STEP, 1);
  EXPECT_EQ(read.GOOD_CROP_CONF, 3);  // the last line has no line end
  EXPECT_TRUE(Contains(Messages(buffer), "MAX_OFFSET                            40 (DEFAULT value =     50)\n"));
  EXPECT_TRUE(Contains(Messages(buffer), "SAMPLING_STEP 0 refused"));

  std::array<char, 4000> none{};
  // A missing file is no failure: the defaults are returned and the message says so.
  EXPECT_EQ(ReadProfilerParameters((folder / "missing.txt").c_str(), {MessageBuffer(none), false}),
            ProfilerParameters());
  EXPECT_EQ(Messages(none), "\nUSING DEFAULT PROFILER PARAMETERS\n\n");
}

TEST(ProfilerNames, TellSidesPartnersAndDerivedNames) {
  // The side letter counts in either case, but only after a digit, which is why scanB is not a
  // back.
  EXPECT_TRUE(IsBackSideName("scan12B.tif"));
  EXPECT_TRUE(IsBackSideName("scan07b.bmp"));
  EXPECT_FALSE(IsBackSideName("scanB.tif"));
  EXPECT_FALSE(IsBackSideName("scan07a.bmp"));
  // The partner's letter comes out in lower case whatever the case of the given name. Without a
  // side letter or an extension there is no partner.
  EXPECT_EQ(PartnerName("scan04A.tif"), String("scan04b.tif"));
  EXPECT_EQ(PartnerName("scan04B.tif"), String("scan04a.tif"));
  EXPECT_EQ(PartnerName("scan04.tif"), std::nullopt);
  EXPECT_EQ(PartnerName("noextension"), std::nullopt);
  // A name as long as a whole name buffer still gets its suffix.
  const String long_name = String(300, 'x') + ".bmp";
  // The suffix takes the place of the extension rather than following it.
  EXPECT_EQ(NameWithSuffix(long_name, "_target_edges.bmp"), String(300, 'x').append("_target_edges.bmp"));
}

TEST(ProfilerCornerFiles, RefuseShortAndContradictoryCorners) {
  const test::ScratchFolder folder;
  const String image(folder / "scan01.bmp");
  const struct {
    const char* text;
    bool valid;
  } cases[] = {{"100 90 500 95 98 700 505 702", true},
               {"10 20 5 20 10 900 600 900", false},  // TL.x not below TR.x
               {"100 90 500 95 98 700", false},       // two numbers short
               {"100 90 500 95 98 700 505 1000", false}};
  for (const auto& [text, valid] : cases) {
    test::WriteFile(folder / "scan01.crn", text);
    const Result<std::optional<Tetragon>> read = ReadCornerFile(image, {640, 960});
    EXPECT_EQ(read.status(), valid ? kOk : kDegenerate) << text;
  }
  std::remove((folder / "scan01.crn").c_str());
  // No corner file at all is a valid answer, success without a value, unlike a file with bad
  // contents.
  const Result<std::optional<Tetragon>> missing = ReadCornerFile(image, {640, 960});
  ASSERT_TRUE(missing.ok());
  EXPECT_FALSE(missing->has_value());
}

// An empty store makes the loader fall back on its defaults, so these settings do not depend on
// any profile.
PageDetectSettings LoadedDefaults() {
  AttributeStore store;
  return *CSkwDet::YRM_LoadSettings(store, Face::kFront, 8);
}

// Writes one of the four blocks, front or back in colour or grey, and returns an empty string when
// derived and default settings agree.
std::string Block(bool is_front, bool is_color, const PageDetectSettings& defaults, const PageDetectSettings& derived) {
  std::array<char, 8000> text{};
  WriteProfileProperties({is_front, is_color, defaults, derived}, MessageBuffer(text));
  return text.data();
}

TEST(ProfileText, WritesOnlyWhatDiffersInTheBlocksOwnKeys) {
  PageDetectSettings defaults = LoadedDefaults();
  defaults.filler.correct.top = 0;
  PageDetectSettings derived = defaults;
  derived.filler.correct.top = 7;
  derived.duplex.dx = 5;
  derived.use_image = WorkImage::kEdgeMap;
  // The order is blue, green, red. The grey block writes the first value, 200, under its gray key,
  // and the colour block writes 220 under red.
  derived.background.diff_image.bright = {200, 210, 220};
  const std::string grey_front = Block(true, false, defaults, derived);
  EXPECT_TRUE(Contains(grey_front,
                       "  <Property Name=\"CSkewDetect.front.gray.correct_top\" Value=\"1\" "
                       "Comment=\"DEFAULT   0\" />\n"))
      << grey_front;
  EXPECT_TRUE(Contains(grey_front, "front.gray.bright_gray_bkg_threshold\" Value=\"200\""));
  EXPECT_FALSE(Contains(grey_front, "red"));
  EXPECT_FALSE(Contains(grey_front, "green"));
  // The duplex shift is written with the back only, under a key that names no side.
  EXPECT_FALSE(Contains(grey_front, "dx"));
  const std::string colour_back = Block(false, true, defaults, derived);
  EXPECT_TRUE(Contains(colour_back, "bright_red_bkg_threshold\" Value=\"220\""));
  EXPECT_TRUE(Contains(colour_back, "Name=\"CSkewDetect.color.dx\" Value=\"5\""));

  // The band setting is compared and written as on or off: 7 against 0 gives the value 1, while 7
  // against 1 is no difference and writes nothing.
  defaults.filler.correct.top = 1;
  EXPECT_FALSE(Contains(Block(true, false, defaults, derived), "correct_top"));
  EXPECT_EQ(Block(true, false, defaults, defaults), "");
}

TEST(ProfileText, MakesAProfileThatFitsItsBuffer) {
  ProfilerState state;
  state.defaults = LoadedDefaults();
  InitCandidateSettings(state);
  const String profile = WriteProfile(state, 1000);
  // The blocks come in a fixed order: colour front, grey front, colour back, grey back. The slot
  // number is two for a front plus one for colour, so they are slots 3, 2, 1 and 0.
  EXPECT_EQ(std::string(profile), "<TARNEL>\n" + Block(true, true, state.defaults, state.table[SlotOf(3, 0)]) +
                                      Block(true, false, state.defaults, state.table[SlotOf(2, 0)]) +
                                      Block(false, true, state.defaults, state.table[SlotOf(1, 0)]) +
                                      Block(false, false, state.defaults, state.table[SlotOf(0, 0)]) + "</TARNEL>\n");
  // A profile too long for its buffer is kept shorter than the buffer, which leaves room for the
  // terminating zero.
  EXPECT_LT(Count(WriteProfile(state, 120)), 120);
}

TEST(ProfilerLevels, PreferTheLeastPenaltyAndThenFewerWarnings) {
  const struct {
    int highest;
    LevelScores scores;
    // Levels above the highest one searched are ignored, so 5, 0, 0 with highest 0 still gives
    // level 0. A tie between levels 0 and 1 goes to 1 only if it has fewer warnings: 2 against 1
    // picks level 1, 1 against 1 stays at 0.
    int level;
  } cases[] = {{0, {{5, 0, 0}, {0, 0}}, 0}, {1, {{5, 3, 9}, {0, 0}}, 1}, {1, {{3, 5, 0}, {0, 0}}, 0},
               {1, {{3, 3, 0}, {2, 1}}, 1}, {1, {{3, 3, 0}, {1, 1}}, 0}, {2, {{4, 5, 3}, {0, 0}}, 2},
               {2, {{3, 5, 3}, {0, 0}}, 0}};
  for (const auto& [highest, scores, level] : cases) EXPECT_EQ(ChooseLevel(highest, scores), level);
}

// The bottom corners stay put and each top corner moves left by the tangent of its angle times the
// height: 0.2 degrees over 1000 pixels is about 3.5 pixels.
Tetragon Tilted(double left_degrees, double right_degrees) {
  const double height = 1000;
  const double left = std::tan(left_degrees / kDegreesPerRadian) * height;
  const double right = std::tan(right_degrees / kDegreesPerRadian) * height;
  return {{100 - left, 100}, {700 - right, 100}, {100, 100 + height}, {700, 100 + height}};
}

TEST(DuplexPairs, AgreeWhenTheBacksTiltsMirrorTheFronts) {
  double largest = 0;
  UpdateDuplexAngleDiff(Tilted(0.2, 0.1), Tilted(-0.1, -0.2), largest);
  EXPECT_NEAR(largest, 0, 1e-9);
  // Each front side is compared with the opposite back side, whose sign is flipped by the
  // mirroring. Left gives 0.2 + 0.1 = 0.3 and right 0.1 + 0.1 = 0.2, and the larger one is kept.
  UpdateDuplexAngleDiff(Tilted(0.2, 0.1), Tilted(0.1, 0.1), largest);
  EXPECT_NEAR(largest, 0.3, 1e-9);
}

ProfilerTarget PairTarget(const char* name, bool is_front, const Tetragon& corners) {
  ProfilerTarget target;
  target.name = name;
  target.in_use = true;
  target.is_front = is_front;
  target.dpi = 200;
  target.size = {800, 1200};
  target.corners = corners;
  return target;
}

TEST(DuplexPairs, FindTheBacksShiftOrRefuseToReconcile) {
  // The back is the front mirrored about the middle of an 800-pixel image, 10 pixels to the right and 4 down.
  const Tetragon front{{100, 100}, {700, 100}, {100, 1100}, {700, 1100}};
  const Tetragon back{{110, 104}, {710, 104}, {110, 1104}, {710, 1104}};
  ProfilerState state;
  state.defaults = LoadedDefaults();
  state.targets = {PairTarget("scan04A.tif", true, front), PairTarget("scan04b.tif", false, back)};
  AnalyseDuplexPairs(state);
  EXPECT_TRUE(state.duplex[0].reconcile_angles);
  EXPECT_TRUE(state.duplex[0].reconcile_crop);
  // Mirrored in 800 pixels, the back's right edge at 710 comes to x = 90, 10 less than the front's
  // left edge at 100. Mirroring leaves y alone, so dy is 104 - 100 = 4.
  EXPECT_EQ(state.duplex[0].dx, -10);
  EXPECT_EQ(state.duplex[0].dy, 4);

  state.targets[1].name = "scan04B.tif";  // the partner's name is lower case
  AnalyseDuplexPairs(state);
  // The shift found by the first run has to be cleared once the pair no longer matches.
  EXPECT_EQ(state.duplex[0].dx, 0);

  state.targets[1].name = "scan04b.tif";
  state.targets[1].corners = Tilted(0.3, 0.3);
  // The front is upright and the back leans by 0.3 degrees, so the difference exceeds this limit.
  // The pair is then refused as a whole, angles, crop and shift.
  state.defaults.duplex.max_side_angle_diff = 0.25;
  AnalyseDuplexPairs(state);
  EXPECT_FALSE(state.duplex[0].reconcile_angles);
  EXPECT_FALSE(state.duplex[0].reconcile_crop);
  EXPECT_EQ(state.duplex[0].dx, 0);
}

TEST(BackgroundSettings, FloorsAndWideningKeepTheirLimits) {
  PageDetectSettings settings;
  settings.offsets = {1, 3, 0, 2};
  settings.background.max_corner_sigma1 = 0;
  settings.window.gray_stats_error_sum_thr = {2, 30};
  ApplyBackgroundSettingFloors(8, settings);
  // Values under their floor are raised and the others stay: offsets below 2 become 2 while 3 is
  // kept, and the black error sum goes from 2 to 8 while white keeps its 30.
  EXPECT_EQ(settings.offsets, (PerSide<int>{2, 3, 2, 2}));
  EXPECT_EQ(settings.background.max_corner_sigma1, 8);
  EXPECT_EQ(settings.window.gray_stats_error_sum_thr.black, 8);
  EXPECT_EQ(settings.window.gray_stats_error_sum_thr.white, 30);

  // A grey band at 200 with a spread of 10 makes a light backing whose threshold is its darkest level.
  BackgroundThresholds thresholds{128, {255, 255, 255}, {0, 0, 0}};
  // Dark starts at 255 and bright at 0, an empty range that the first band replaces. The band
  // reaches 12 levels either way, 200 - 12 = 188 and 200 + 12 = 212, and the single grey channel
  // fills all three colours.
  WidenBackgroundThresholds(ProfilerParameters(), {.channels = 1, .medians = {200}, .spreads = {10}}, thresholds);
  EXPECT_EQ(thresholds.dark, (Bgr{188, 188, 188}));
  EXPECT_EQ(thresholds.bright, (Bgr{212, 212, 212}));
  EXPECT_EQ(thresholds.white, 188);
}

// Searching edge maps as well holds the level-0 settings to an error-sum floor of 8; the level-1 settings keep what
// their edge map gave, and share the image thresholds of level 0.
TEST(BackgroundSettings, HoldLevelZeroToTheHigherFloorWhenEdgeMapsAreSearched) {
  const test::ScratchFolder folder;
  const Image page = test::MakeTextPage({.width_inches = 3, .height_inches = 4, .dpi = 100}).image;
  // Without noise the backing has hardly any spread, so the error sums end up on their floors and
  // the floors can be tested.
  const test::Scan scan = test::ScanPage(page, {.border = 130, .backing = {225, 225, 225}, .noise = 0});
  const String name(folder / "scan01.bmp");
  // A target carries a file name and no pixels, so the scan has to be on disk before settings can
  // be derived from it.
  ASSERT_EQ(WriteDumpBmpFile(name.c_str(), scan.image), kOk);
  for (const int highest_level : {0, 1}) {
    ProfilerState state;
    state.defaults = LoadedDefaults();
    ProfilerTarget& target = state.targets.emplace_back();
    target.name = name;
    target.in_use = true;
    target.corners = scan.corners;
    target.dpi = scan.image.x_dpi();
    target.size = scan.image.size();
    const std::array<PerSide<int>, 2> correct{};
    std::array<char, 4000> buffer{};
    ASSERT_EQ(DeriveBackgroundSettings({highest_level, correct}, state, {MessageBuffer(buffer), false}), kOk);
    const PageDetectSettings& level0 = target.level_settings[0];
    EXPECT_EQ(level0.window.gray_stats_error_sum_thr.white, highest_level == 0 ? 4 : 8);
    if (highest_level == 0) continue;
    const PageDetectSettings& level1 = target.level_settings[1];
    // One of the two sums lies below 4, the smaller of the floors seen at level 0, which shows
    // that no such floor was applied to level 1.
    EXPECT_LT(std::min(level1.window.gray_stats_error_sum_thr.white, level1.window.gray_stats_error_sum_thr.black), 4);
    EXPECT_EQ(level1.background.original.white, level0.background.original.white);
  }
}

}  // namespace
}  // namespace yelm
