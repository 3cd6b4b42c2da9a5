/*
 * Draws synthetic health targets, with labels at the sides, two diagonal lines and a border, and
 * checks the scores or refusals that the analysis gives them. A test picks a Target, Draw turns it
 * into a page, and Analyse sends that page through ProcessPage and returns the Health Target part
 * of the JSON. The undisturbed drawing must score full marks, so a lower score elsewhere can be
 * put down to the one thing that test changed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "barcode/symbols.h"
#include "support/page_call.h"
#include "support/pages.h"

namespace yelm::test {
namespace {

const std::string kAnalyse = kAsIs + "_DoHealthAnalysis_ ";

struct Target {
  bool portrait = true;
  // Labels are drawn in this order, so 3 leaves out the left one and 1 keeps just the top one.
  int labels = 4;  // top, right, bottom, left
  bool lines = true;
  // Applies to the right and left labels; top and bottom keep a module of 4, so any other value
  // here stretches one axis against the other.
  double side_label_module = 4;
  double wobble = 0;  // pixels by which the lines waver
};

// A letter page at 200 dpi.
Image Draw(const Target& target) {
  const Size size = target.portrait ? Size{1700, 2200} : Size{2200, 1700};
  Image page = BlankPage(size, 200);
  const Point centre{size.width / 2.0, size.height / 2.0};
  const Point places[] = {
      {centre.x, 100}, {size.width - 100.0, centre.y}, {centre.x, size.height - 100.0}, {100, centre.y}};
  static const ModuleRows kLabels[] = {WithRatio3To1(EncodeSymbol(Zint::kCode39, "ZARVOH10L")),
                                       WithRatio3To1(EncodeSymbol(Zint::kCode39, "ZARVOH10P"))};
  for (int i = 0; i < target.labels; ++i) {
    DrawSymbol(page, kLabels[target.portrait ? 1 : 0],
               {places[i], i % 2 == 0 ? 4 : target.side_label_module, 80, 90.0 * i});
  }
  for (int y = 20; y < size.height - 20 && target.lines; ++y) {
    // The lines run at 45 degrees, down to the right in portrait and down to the left in
    // landscape. One waver takes about 251 rows (40 times two pi).
    const double middle =
        centre.x + (target.portrait ? y - centre.y : centre.y - y) + target.wobble * std::sin(y / 40.0);
    for (const int offset : {-322, 242}) {
      const int left = static_cast<int>(middle) + offset;
      const bool is_clear = y > 160 && y < size.height - 160 && left > 140 && left + 80 < size.width - 140;
      if (is_clear) FillBox(page, {left, y, left + 79, y}, {kSymbolInk, kSymbolInk, kSymbolInk});
    }
  }
  // A border of ink gives every column something dark, as the printed sheet has.
  FillBox(page, {0, 145, size.width - 1, 150}, {kSymbolInk, kSymbolInk, kSymbolInk});
  return page;
}

nlohmann::json Analyse(ImageView page, const std::string& settings = "") {
  const ProcessedPage processed = ProcessPage(kAnalyse + settings, page);
  EXPECT_EQ(processed.status, 0);
  return processed.Json()["Health Analysis"]["Health Target"];
}

TEST(Health, APerfectTargetScoresFullMarks) {
  for (const bool portrait : {true, false}) {
    const Image page = Draw({.portrait = portrait});
    nlohmann::json target = portrait ? Analyse(page) : Analyse(InFormat(page, PixelFormat::kBgr));
    nlohmann::json& scores = target["Scores"];
    EXPECT_EQ(scores["Rollers"]["Score"], 100) << target;
    EXPECT_EQ(scores["Rollers"]["Vert Stretch"], 100);
    EXPECT_EQ(scores["Uniformity"], 100);
    EXPECT_EQ(scores["Clarity"], 100);
  }
}

TEST(Health, StretchAndWobbleLowerTheRollersScore) {
  // 4.125 / 4 is 1.03125, hence the 103.1 percent expected below.
  nlohmann::json stretched = Analyse(Draw({.side_label_module = 4.125}))["Scores"]["Rollers"];
  EXPECT_NEAR(stretched["Vert Stretch"], 103.1, 0.1);
  EXPECT_EQ(stretched["Score"], 90);
  nlohmann::json wobbly = Analyse(Draw({.wobble = 2}))["Scores"]["Rollers"];
  EXPECT_GT(wobbly["Angle"], 1);
  EXPECT_LT(wobbly["Score"], 90);
}

TEST(Health, DriftLowersUniformityAndStreaksLowerClarity) {
  Image page = Draw({});
  for (int y = 0; y < page.height(); ++y) {
    uint8_t* row = page.row(y);
    for (int x = 300; x < 1700; ++x) row[x] -= std::min((x - 300) / 100, 10);
    // Column 350 lies where the drift is still zero (it starts at column 400 and stays at 10 from
    // column 1300), so the streak stands out from unchanged neighbours.
    row[350] = row[350] * 9 / 10;
  }
  nlohmann::json scores = Analyse(page)["Scores"];
  EXPECT_EQ(scores["Uniformity"], 80);
  // The streak differs from the columns two before and two behind it.
  EXPECT_EQ(scores["Clarity"], 98);
}

TEST(Health, SaysWhyThereAreNoScores) {
  const auto reasons = [](const nlohmann::json& target, const char* heading) {
    return target.contains(heading) ? target[heading].dump() : target.dump();
  };
  const auto mentions = [](const std::string& text, const char* word) { return text.find(word) != text.npos; };
  EXPECT_EQ(Analyse(Draw({.labels = 1}))["Found"], false);
  EXPECT_PRED2(mentions, reasons(Analyse(Draw({.labels = 3})), "No Analysis"), "barcodes");
  EXPECT_PRED2(mentions, reasons(Analyse(Draw({.lines = false})), "Data INVALID"), "lines");
  EXPECT_PRED2(mentions, reasons(Analyse(InFormat(Draw({}), PixelFormat::kBitonal)), "Data INVALID"), "Binary");
}

TEST(Health, TheBackIsExaminedOnlyBehindATargetOnTheFirstPage) {
  const Image target = Draw({});
  const auto back_found = [&](ImageView front, const std::string& settings) {
    nlohmann::json back = ProcessPage(kAnalyse + settings, front, target).Json("Back Side");
    // Indexing a missing key yields null, which is not equal to true, so a back side without any
    // analysis counts as not found.
    return back["Health Analysis"]["Health Target"]["Found"] == true;
  };
  EXPECT_TRUE(back_found(target, ""));
  EXPECT_FALSE(back_found(BlankPage(target.size(), 200), ""));
  EXPECT_FALSE(back_found(target, Setting("CHealth.qen_Image_Is_First_Page.Bool", 0)));
}

TEST(Health, SurvivesExtremeSettings) {
  const Image page = Draw({});
  EXPECT_EQ(ProcessPage(kAnalyse + Setting("CHealth.ThickLineWidth.Int", 0), page).status,
            YELM_ERROR_INVALID_PARAMETER);
  for (const std::string key :
       {"ThickLineWidth", "ThickLineGap", "Delta", "Step", "SegmentLength", "UsablePercentage"}) {
    // The result is dropped because Analyse itself expects status 0; unlike the zero above, these
    // values must be accepted.
    for (const int value : {1, 1'000'000}) Analyse(page, Setting("CHealth." + key + ".Int", value));
  }
}

}  // namespace
}  // namespace yelm::test
