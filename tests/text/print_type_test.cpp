/*
 * Checks how marks on a page are told apart as hand or machine print, and how lines of print are
 * found on light and dark ground. One test smooths verdicts set by hand, another sends a drawn
 * page through the whole classification, and the last looks for lines in a gray image. The pages
 * are drawn on the spot, so the expected places follow from the coordinates given here.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "core/arithmetic.h"
#include "records/index_image.h"
#include "support/environment.h"
#include "support/pages.h"
#include "text/field_detection.h"
#include "text/print_type/hand_print_regions.h"
#include "text/print_type/neighbour_links.h"
#include "text/print_type/state_smoothing.h"

namespace yelm {
namespace {

// Smooths a row of equal boxes whose states are written H, M, ? (open) and u (unsure).
std::string Smoothed(const std::string& row, int height = 60) {
  // A letter's place is the number of its state: ? is 2, u is 6, H is 7 and M is 8. A blank in a
  // result stands for a state that the row notation has no letter for.
  constexpr std::string_view kLetters = "  ?   uHM";
  const Image page({Count(row) * 50, 100}, PixelFormat::kBitonal, {300, 300}, kWhite);
  for (int i = 0; i < Count(row); ++i) test::FillBox(page, {i * 50, 10, i * 50 + 39, 9 + height}, {});
  const ComponentSet components = *FindComponents(page);
  PrintTypeComponents marks;
  for (const Component& component : components) {
    // Each mark points at its component, so the components must outlive the marks. Boxes start
    // every 50 pixels, so box.left / 50 finds the letter whatever order the components come in.
    marks.push_back(
        {&component, component.box, 0, static_cast<PrintTypeState>(kLetters.find(row[component.box.left / 50]))});
  }
  FindComponentNeighbours(marks, page.size());
  SmoothPrintTypeStates(marks, 300);
  std::string result = row;
  for (const PrintTypeComponent& mark : marks) result[mark.box.left / 50] = kLetters[static_cast<int>(mark.state)];
  return result;
}

TEST(PrintType, VerdictsFollowTheirRow) {
  EXPECT_EQ(Smoothed("HHMHH"), "HHHHH");
  EXPECT_EQ(Smoothed("?MMM"), "MMMM");
  EXPECT_EQ(Smoothed("HHu?HH"), "HHHHHH");
  EXPECT_EQ(Smoothed("MMMHH"), "MMMMM");
  EXPECT_EQ(Smoothed("MMMMHHHH"), "MMMMHHHH");
  EXPECT_EQ(Smoothed("MMMMHHHH", 30), "MMMMMMMM") << "too small for a pen";
}

TEST(PrintType, FindsASignatureBesidePrint) {
  test::InitLibrary();
  const Image gray({1200, 420}, PixelFormat::kGray, {300, 300}, kWhite);
  test::DrawText(gray, {40, 80}, "Signed on behalf of the company");
  // The pen makes seven loops while it drifts 616 pixels to the right. It moves less than a pixel
  // a step, so the squares of 4 pixels join into one stroke. Its height stays within 280 ± 60,
  // which keeps it below the 200 tested later.
  for (double t = 0; t < 44; t += 0.005) {
    const int x = RoundToInt(120 + 14 * t + 34 * std::cos(t));
    const int y = RoundToInt(280 + (42 + 18 * std::sin(0.37 * t)) * std::sin(t + 0.4));
    test::FillBox(gray, {x, y, x + 3, y + 3}, {});
  }
  const Image index_image(gray.size(), PixelFormat::kGray, {}, kNoLabel);
  TextLineList list;
  ASSERT_EQ(ClassifyPrintType({.detect_signatures = true, .page_ratio = 1}, test::InFormat(gray, PixelFormat::kBitonal),
                              list, index_image),
            kOk);
  ASSERT_EQ(list.Lines.size(), 1U);
  EXPECT_GT(list.Lines[0].Corners.top_left.y, 200);
  EXPECT_EQ(list.Lines[0].PrintTypeScore, 100);
  EXPECT_EQ(test::CountDarkPixels(index_image, {0, 0, 1199, 150}), 0);
}

TEST(FieldDetection, FindsDarkAndLightPrint) {
  test::InitLibrary();
  const Image image({600, 240}, PixelFormat::kGray, {300, 300}, 200);
  test::FillBox(image, {0, 120, 599, 239}, {60, 60, 60});
  test::DrawText(image, {20, 80}, "MARKET 2574", {test::kSansBoldFont});
  test::DrawText(image, {20, 200}, "MARKET 2574", {test::kSansBoldFont, 11, {240, 240, 240}});
  const Vector<TextLineRecord> lines = *RunIntelligentFieldDetection(image);
  // Dark print must be reported as not inverted in the upper half, and light print as inverted in
  // the lower half.
  for (const bool light : {false, true}) {
    const auto is_wanted = [&](const TextLineRecord& line) {
      return line.Inverted == light && (line.Corners.top_left.y > 120) == light;
    };
    EXPECT_TRUE(std::ranges::any_of(lines, is_wanted)) << light;
  }
  EXPECT_EQ(YELM_IntelligentFieldDetection(AliasRecord(test::InFormat(image, PixelFormat::kBitonal))), -9);
}

}  // namespace
}  // namespace yelm
