// The rules inside the engines and the learning, on hand-made data.
#include <gtest/gtest.h>

#include "core/random.h"
#include "support/environment.h"
#include "support/pages.h"
#include "zones/bitonal/profile_runs.h"
#include "zones/cards/card_checksum.h"
#include "zones/fields/field_cleanup.h"
#include "zones/fields/position_fit.h"
#include "zones/fields/zone_characters.h"
#include "zones/learning/learned_templates.h"
#include "zones/learning/zone_statistics.h"
#include "zones/zone_extract_module.h"
#include "zones/zone_ink.h"

namespace yelm {
namespace {

Vector<int> ProfileOf(const std::vector<Span>& runs, int length) {
  Vector<int> profile(length);
  for (const Span run : runs) std::fill_n(profile.begin() + run.first, run.length(), 9);
  return profile;
}

TEST(LineGroups, MatchesRunsToTheLayout) {
  const GroupLayout two{{100, 50}, {20}};
  const GroupMatch match =
      MatchLineGroups(ProfileOf({{0, 40}, {44, 98}, {120, 171}, {190, 195}}, 200), 30, {-1, 170, two});
  EXPECT_EQ(match.groups[0], (Span{0, 98}));
  EXPECT_EQ(match.groups[1], (Span{120, 171}));
  EXPECT_EQ(match.cost, 5);

  const GroupLayout one{{200}, {}};
  EXPECT_EQ(MatchLineGroups(ProfileOf({{10, 40}, {45, 90}}, 200), 30, {10, 79, one}).groups[0], (Span{10, 90}));
  EXPECT_EQ(MatchLineGroups(ProfileOf({{10, 40}, {45, 90}}, 200), 30, {10, 80, one}).groups[0], (Span{0, 199}));
  EXPECT_EQ(MatchLineGroups(ProfileOf({{0, 119}}, 300), 30, {-1, 200, one}).cost, 81);
}

TEST(LineGroups, NoiseEndsAndTheFirstOfEqualsWins) {
  std::vector<Span> runs;
  for (int x = 0; x < 2000; x += 4) runs.push_back({x, x + 1});
  const GroupLayout ten{Vector<int>(10, 9), Vector<int>(9, 7)};
  const GroupMatch match = MatchLineGroups(ProfileOf(runs, 2004), 30, {-1, 150, ten});
  EXPECT_EQ(match.cost, 0);
  EXPECT_EQ(match.groups[9], (Span{144, 153}));
}

TEST(ZoneInk, WeightsAvoidTheInksChannel) {
  EXPECT_EQ(ChooseInkGrayWeights({60, 70, 10}, 0).weights, (GrayWeights{.blue = 71, .green = 61, .red = 1}));
  EXPECT_EQ(ChooseInkGrayWeights({-50, -60, -10}, 0).type, InkType::kCyan);
  EXPECT_EQ(ChooseInkGrayWeights({}, 0).weights, (GrayWeights{1, 1, 1}));
  EXPECT_TRUE(IsZoneInkPixel({180, 60, 190}, 1 << kRedInk));
  EXPECT_FALSE(IsZoneInkPixel({40, 45, 50}, 1 << kBlueInk));
}

TEST(PositionFit, LeavesOutAFarPair) {
  const PositionFit fit = FitFieldPositions({{110, 100}, {210, 200}, {390, 300}, {410, 400}, {510, 500}}, 300);
  EXPECT_EQ(fit.At(300), 310);
}

TEST(ThresholdVoting, FragmentsAndSplitsNeedALead) {
  const auto merged = [](char code, double score, const ZoneCharacters& fresh) {
    ZoneCharacters running{{{0, 0, 19, 9}, code, score, score}};
    MergeThresholdCharacters(fresh, running);
    std::string text;
    for (const ZoneCharacter& character : running) text += character.code;
    return text;
  };
  const auto at = [](int left, char code, double score) {
    return ZoneCharacter{{left, 0, left + 8, 9}, code, score, score};
  };
  EXPECT_EQ(merged('0', 0.5, {at(0, '|', 0.85), at(30, '7', 0.2)}), "07");
  EXPECT_EQ(merged('0', 0.5, {at(0, '|', 0.95)}), "|");
  EXPECT_EQ(merged('m', 0.6, {at(0, 'r', 0.4), at(10, 'n', 0.4)}), "rn");
  EXPECT_EQ(merged('H', 0.6, {at(0, 'r', 0.4), at(10, 'n', 0.4)}), "H");
}

TEST(FieldCleanup, TrimsTheEnds) {
  // Characters are 10 wide and 20 high, and "?" is doubtful.
  const auto cleaned = [](const String& text, Span window, ZoneSettings zone) {
    TextLineRecord line{
        .Corners = ToTetragon({window.first, 0, window.last, 19}), .FieldTemplate = "1:9999[A-Z]", .Text = text};
    for (int i = 0; i < Count(text); ++i) {
      line.CharScores.push_back(text[i] == '?' ? 0.05 : 0.9);
      line.CharBoxes.push_back(ToTetragon({10 * i, 0, 10 * i + 9, 19}));
    }
    CleanFieldText(zone, line);
    return line.Text;
  };
  EXPECT_EQ(cleaned("x A12 y", {20, 55}, {}), "A12");
  EXPECT_EQ(cleaned("-? AB.? ", {0, 99}, {}), "AB");
  EXPECT_EQ(cleaned("AB.", {0, 99}, {.KeepEndComma = true}), "AB.");
  EXPECT_EQ(cleaned("?AB", {0, 99}, {.LineAlignedLeft = true}), "?AB");
  EXPECT_EQ(cleaned("    AB", {0, 99}, {.Intermittent = true, .LineAlignedLeft = true}), "");
}

TEST(CardChecksum, SwapsInTheSecondChoice) {
  Vector<CharacterReading> number;
  for (const char digit : std::string("4539 1488 0843 6467")) number.push_back({digit, '3', 1, 0});
  EXPECT_FALSE(CorrectCardNumberChecksum(number));
  number[11].second_score = 0.9;
  EXPECT_TRUE(CorrectCardNumberChecksum(number));
  EXPECT_EQ(number[11].best, '3');
}

TEST(LearnedTemplates, FollowTheTexts) {
  const auto learned = [](std::string_view a, std::string_view b) {
    return LearnFieldTemplate(std::array{a, b}, a.size() == b.size() ? Count(a) : 0);
  };
  EXPECT_EQ(learned("A 1", "C-x"), "1:1[AC]1:1[ -]1:1[0-9x]");
  EXPECT_EQ(learned("Ann [b]", "O'Neil, 3"), "1:9999[A-Za-z0-9'[, ]");
  EXPECT_EQ(learned("31-12-99", "15-01-05"), "1:1[0123]1:1[0-9]1:1[-]1:1[012]1:1[0-9]1:1[-]1:1[0-9]1:1[0-9]");
  EXPECT_EQ(learned("99/12/31", "05/01/15"), "1:1[0-9]1:1[0-9]1:1[/]1:1[012]1:1[0-9]1:1[/]1:1[0123]1:1[0-9]");
  EXPECT_EQ(learned(std::string(32, '1'), std::string(32, '2')), "1:9999[0-9]");
}

TEST(ZoneStatistics, RefusesUnusableSamples) {
  const auto status = [](Size a, Size b) {
    return GatherZoneStatistics(std::array{BRAQDocument{{{a}}}, BRAQDocument{{{b}}}}).status();
  };
  EXPECT_EQ(status({63, 100}, {72, 100}), kOk);
  EXPECT_EQ(status({99, 100}, {100, 100}), kBadSize);
  EXPECT_EQ(status({63, 100}, {63, 0}), kMalformed);
}

TEST(ZoneExtractModule, SurvivesAnySettings) {
  test::InitLibrary();
  constexpr int kValues[] = {-1000000, -40, -1, 0, 1, 2, 7, 30, 90, 200, 3000, 9000, 1000000};
  Random random(1);
  int successes = 0;
  for (int round = 0; round < 400; ++round) {
    const Size size{random.Between(1, 160), random.Between(1, 90)};
    Image page = test::RandomImage(size, round % 9 == 0 ? PixelFormat::kGray : PixelFormat::kBgr, round);
    const int dpi = std::array{25, 300, 300, 500, INT_MAX}[random.Below(5)];
    page.set_resolution({dpi, dpi});
    AttributeStore store;
    store.SetCurrentSide(Face::kFront);
    store.SetImageAttribute(Bag::kFrontImage, "CBinarize.Alt_Image.Image", test::InFormat(page, PixelFormat::kBitonal));
    store.SetPageImage(Face::kFront, std::move(page));
    const auto set = [&](const String& key, int value) {
      store.SetIntAttribute(Bag::kCommon, "CZoneExtract." + key, value);
    };
    const auto vary = [&](const String& key, int usual) {
      set(key, random.Below(4) == 0 ? kValues[random.Below(Count(kValues))] : usual);
    };
    store.SetDoubleAttribute(Bag::kCommon, "CZoneExtract.AspectRatio.Double", 1.0 * size.width / size.height);
    for (const char* key : {"Enable", "PerformRecognition"}) set(key, 1);
    set("NumZones", 2);
    set("UseFieldType", round % 4);
    set("UseExactBB", round % 4 == 3 ? 1 : 0);
    set("Bitdepth", round % 3 == 0 ? 24 : 1);
    for (const String zone : {".00", ".01"}) {
      set("NumLines" + zone, random.Between(1, 2));
      set("Binarization_Method" + zone, random.Below(9));
      for (const char* key :
           {"bbX1", "bbY1", "Max_bbX1", "Max_bbY1", "ProjX1", "MaxShiftX", "Median_Delta_RG", "Penalty_Coe"})
        vary(key + zone, 0);
      for (const char* key : {"bbX2", "bbY2", "Max_bbX2", "Max_bbY2", "ProjX2"}) vary(key + zone, 9000);
      for (const String& line : {zone + ".00", zone + ".01"}) {
        store.SetStringAttribute(Bag::kCommon, "CZoneExtract.LineLabels" + line, "label");
        for (const char* key : {"LineOffsetX", "LineOffsetY", "LineHeight", "LineGap", "LineMarginTop", "LineMarginBot",
                                "LineMedianX1", "LineMedianY1"})
          vary(key + line, 20);
        for (const char* key : {"LineWidth", "LineMedianX2", "LineMedianY2"}) vary(key + line, 9000);
      }
    }
    successes += CZoneExtract::YRM_ProcessProc(store).ok() ? 1 : 0;
  }
  EXPECT_GT(successes, 150);
}

}  // namespace
}  // namespace yelm
