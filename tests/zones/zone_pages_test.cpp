// Whole cards, through the exported interface.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "core/text.h"
#include "imaging/filters/convolution.h"
#include "support/environment.h"
#include "support/page_call.h"
#include "support/pages.h"
#include "support/sample_cards.h"
#include "zones/braq/text_lines_json.h"

namespace yelm {
namespace {

using test::Card;
using testing::HasSubstr;
using Texts = std::map<std::string, std::string>;

// Learned zones yield no texts until this is added to the operations.
const std::string kRecognize = test::Setting("CZoneExtract.PerformRecognition", 1);

std::string Zone(const std::string& key, int value) { return test::Setting("CZoneExtract." + key, value); }
// Builds the property by hand and does not escape the value, so it must not contain quotes or
// markup.
std::string Zone(const std::string& key, const std::string& value) {
  return "_LoadSetting_<Property Name=\"CZoneExtract." + key + ".String\" Value=\"" + value + "\" />";
}

// The numbers follow the coordinate's name: "bb" and ".00" give bbX1.00, bbY1.00, bbX2.00 and
// bbY2.00.
std::string ZoneBox(const std::string& stem, const std::string& numbers, const Rect& box) {
  return Zone(stem + "X1" + numbers, box.left) + Zone(stem + "Y1" + numbers, box.top) +
         Zone(stem + "X2" + numbers, box.right) + Zone(stem + "Y2" + numbers, box.bottom);
}

// Scales from 300 to 500 dots per inch. Multiplying first matters with integers: 100 becomes 166,
// while 5 / 3 on its own would be 1.
Rect At500Dpi(const Rect& box) { return {box.left * 5 / 3, box.top * 5 / 3, box.right * 5 / 3, box.bottom * 5 / 3}; }

// Keyed by label, so of two fields with the same label the later one counts.
Texts TextsOf(const Card& card) {
  Texts texts;
  for (const test::CardField& field : card.fields) texts[field.label] = field.text;
  return texts;
}

// Runs the operations with a JSON report and returns its lines by label. A failed status is noted
// but does not stop the test, and the caller then compares whatever was parsed.
Texts Read(const std::string& operations, ImageView image) {
  const test::ProcessedPage page =
      test::ProcessPage(operations + " _MetadataFormat_Metadata_YELM_SDK_2.0_JSON_Format ", image);
  EXPECT_EQ(page.status, 0);
  TextLineList list;
  EXPECT_TRUE(ParseTextLinesJson(page.report, list).ok());
  Texts texts;
  for (const TextLineRecord& line : list.Lines) texts[line.Label.c_str()] = line.Text;
  return texts;
}

class Learning : public testing::Test {
 protected:
  int Learn(std::span<const Card> cards, const std::string& option = "", int report_capacity = 50000) {
    // Each call replaces the earlier result, so references into learned_ are good only until the
    // next one.
    learned_ = test::LearnZones(cards, option, report_capacity);
    return learned_.status;
  }

  test::LearnedZones learned_;
};

TEST_F(Learning, ReadsAnUnseenCard) {
  // The second card is shifted by a few pixels, so the learning has to cope with slightly
  // different places.
  ASSERT_EQ(Learn(std::array{test::MakeCard(0), test::MakeCard(1, {2, 1}), test::MakeCard(2)}), 0);
  const std::string& operations = learned_.zone_operations;
  EXPECT_THAT(operations, HasSubstr(R"(_LoadSetting_<Property Name="CZoneExtract.Invert.04.Int" Value="1" />)"));
  EXPECT_THAT(operations, HasSubstr(R"(LineAlignedRight.00.00.Int" Value="0")"));

  const Card card = test::MakeCard(3);
  EXPECT_EQ(Read(operations + kRecognize, card.image), TextsOf(card));
  EXPECT_EQ(Read(operations, card.image), Texts());
  EXPECT_GE(Read(learned_.find_text_operations, card.image).size(), 1U);

  // This card is shifted much further than those learned from. Giving the place of one field,
  // Number, must be enough to find the others as well.
  const Card shifted = test::MakeCard(3, {45, 28});
  const Rect box = shifted.fields[1].box;
  const std::string anchor = Format(",%d,%d,%d,%d ", box.left, box.top, box.right, box.bottom).c_str();
  EXPECT_EQ(Read(operations + kRecognize + "_ExtractedFields_1,Number" + anchor, shifted.image), TextsOf(shifted));
  // A label that was not learned is refused, as is an image of another size.
  EXPECT_EQ(test::ProcessPage(operations + "_ExtractedFields_1,Other" + anchor, card.image).status,
            YELM_ERROR_BAD_OPERATION);
  EXPECT_EQ(test::ProcessPage(operations, CopyImageRect(card.image, {0, 0, 500, 500})).status, YELM_ERROR_BAD_SIZE);

  // The methods that the learning did not choose read clean print too.
  for (const int method : {0, 6, 7}) {
    EXPECT_EQ(Read(operations + kRecognize + Zone("Binarization_Method.02", method), card.image)["BirthDate"],
              card.fields[2].text)
        << method;
  }
}

TEST_F(Learning, ReportsSlipsInTheLabelling) {
  std::vector<Card> cards;
  for (int person = 0; person < 3; ++person) cards.push_back(test::MakeCard(person));
  // One outlier among three cards leaves the median with the other two, so only card 1 is
  // reported.
  cards[1].fields[1].box = cards[1].fields[1].box.Shifted(0, 90);
  // This single slip causes two warnings: BirthDate is missing from one card, and Name occurs
  // twice on it.
  cards[2].fields[2].label = "Name";
  ASSERT_EQ(Learn(cards, "BAIL_ON_WARNINGS"), 0);
  for (const char* warning : {"CONSISTENCY WARNING: BirthDate is INTERMITTENT\n",
                              "1.bmp: Y1 in field Number is off median\n", "2.bmp: field Name listed 2 times\n"}) {
    EXPECT_THAT(learned_.report, HasSubstr(warning));
  }
  // Stopping on warnings still returns status 0. The empty operations are what tells the caller.
  EXPECT_EQ(learned_.zone_operations, "");
}

TEST_F(Learning, OptionMustEndInsideTheReportsCapacity) {
  const std::array cards{test::MakeCard(0), test::MakeCard(1)};
  const std::string option = "BAIL_AFTER_ANALYSIS";
  // The option has 19 characters, and a capacity of 19 leaves no room for a closing zero. It then
  // has no effect and the operations are still produced.
  ASSERT_EQ(Learn(cards, option, int(option.size())), 0);
  EXPECT_NE(learned_.zone_operations, "");
  ASSERT_EQ(Learn(cards, option), 0);
  EXPECT_EQ(learned_.zone_operations, "");
}

TEST_F(Learning, LabelsCannotChangeTheOperations) {
  std::vector<Card> cards;
  cards.push_back(test::MakeCard(0));
  cards[0].fields.resize(1);
  // The reference stays valid because nothing is added to cards or fields from here on.
  std::string& label = cards[0].fields[0].label;
  // An embedded operation, a comma and a length of 32 characters are each refused.
  for (const char* refused : {"a_SaveFrontImage_<b>", "a,b", "a label of thirty-two characters"}) {
    label = refused;
    EXPECT_EQ(Learn(cards), YELM_ERROR_BAD_TEXT) << label;
  }
  // Underscores, quotes and markup are allowed by themselves and must come back unchanged after
  // learning and reading.
  label = "a_\"b\"_ <&>";
  ASSERT_EQ(Learn(cards), 0);
  EXPECT_EQ(Read(learned_.zone_operations + kRecognize, cards[0].image), TextsOf(cards[0]));

  cards[0].image = test::InFormat(cards[0].image, PixelFormat::kGray);
  EXPECT_EQ(Learn(cards), YELM_ERROR_PIXEL_FORMAT);
}

// The four fields of dark print, a few pixels from where they are.
std::string DescribedZones(const Card& card) {
  std::string operations = test::kAsIs + "_DoZoneMasking_ _DoRecognizeTextMP_ " + Zone("NumZones", 4) + kRecognize;
  for (int i = 0; i < 4; ++i) {
    const std::string zone = ".0" + std::to_string(i);
    // The shift is applied in the card's own pixels, before scaling, so that neither the strict
    // nor the loose use of boxes gets a perfect fit.
    const Rect box = At500Dpi(card.fields[i].box.Shifted(4, -3));
    operations += ZoneBox("bb", zone, box) + Zone("LineLabels" + zone + ".00", card.fields[i].label) +
                  Zone("LineHeight" + zone + ".00", box.height()) + Zone("Color" + zone, i == 1 ? 3 : 0) +
                  Zone("LineLabelsTemplate" + zone + ".00", i == 0 ? "1:9999[A-Z ]" : "1:9999[0-9/]");
  }
  return operations;
}

TEST(BitonalEngines, FindTheDescribedFields) {
  const Card card = test::MakeCard(0);
  Texts expected = TextsOf(card);
  // Class is not among the four zones described.
  expected.erase("Class");
  for (const int exact : {0, 1})
    EXPECT_EQ(Read(DescribedZones(card) + Zone("UseExactBB", exact), card.image), expected) << exact;
}

TEST(BitonalEngines, SplitAZoneIntoLinesAndGroups) {
  Image page({700, 300}, PixelFormat::kBgr, {300, 300}, 235);
  const test::Pen pen{test::kSansBoldFont, 10};
  const Rect first = test::DrawText(page, {100, 100}, "HELEN ROTH", pen);
  const Rect prefix = test::DrawText(page, {100, 160}, "ZIP", pen);
  const Rect code = test::DrawText(page, {220, 160}, "48213", pen);
  // Two groups need three numbers: first width, gap, second width. They stay in page pixels,
  // unlike the zone box.
  const std::string widths = Format("%d,%d,%d", prefix.width(), code.left - prefix.right, code.width()).c_str();
  const std::string operations =
      test::kAsIs + "_DoZoneMasking_ _DoRecognizeTextMP_ " + Zone("NumZones", 1) + Zone("NumLines.00", 2) +
      ZoneBox("bb", ".00", At500Dpi(first.UnitedWith(code).Shifted(15, 12))) + Zone("LineLabels.00.00", "Name") +
      Zone("LineHeight.00.00", 50) + Zone("LineLabels.00.01", "Code") + Zone("LineHeight.00.01", 50) +
      Zone("LineOffsetY.00.01", 100) + Zone("LineFixedWidth.00.01", 400) + Zone("LineNumGroups.00.01", 2) +
      Zone("LineGroupWidths.00.01", widths) + Zone("LineGroupMask.00.01", ".*") + Zone("LineLabelsFlags.00.01", "**");
  EXPECT_EQ(Read(operations, page), (Texts{{"Name", "HELEN ROTH"}, {"Code", "48213"}}));
}

TEST(CardNumberEngine, ReadsEachLayout) {
  // The digits are grouped 4-4-4-4, 4-6-5 and 4-3-3-3.
  for (const std::string number : {"4539 1488 0343 6467", "3782 822463 10005", "4222 222 222 222"}) {
    Image page({1000, 630}, PixelFormat::kBgr, {300, 300}, 190);
    // Embossed: a shadow and a highlight beside digits of the card's own colour.
    test::DrawText(page, {92, 362}, number, {test::kOcrBFont, 13, {70, 70, 70}});
    test::DrawText(page, {89, 359}, number, {test::kOcrBFont, 13, {250, 250, 250}});
    // Drawn last, so that it covers the middle of both earlier copies and leaves only their edges
    // to show the digits.
    const Rect box = test::DrawText(page, {90, 360}, number, {test::kOcrBFont, 13, {190, 190, 190}});
    page = *Convolve3x3(page);
    // Noise comes after the smoothing, which would otherwise weaken it.
    test::AddNoise(page, 2);
    // This engine's boxes are in ten-thousandths of the page's width and height, so on 1000 by 630
    // pixels the point (500, 315) becomes (5000, 5000).
    const auto fractions = [](const Rect& pixels) {
      return Rect{pixels.left * 10, pixels.top * 10000 / 630, pixels.right * 10, pixels.bottom * 10000 / 630};
    };
    const std::string operations =
        test::kAsIs + "_DoZoneMasking_ " + kRecognize + Zone("UseFieldType", 2) + Zone("NumZones", 1) +
        test::Setting("CZoneExtract.AspectRatio.Double", "1.58") + Zone("LineLabels.00.00", "Pan") +
        ZoneBox("Max_bb", ".00", fractions(box.Grown(45, 25))) + Zone("LineHeight.00.00", fractions(box).height());
    EXPECT_EQ(Read(operations + Zone("Binarization_Method.00", 3), page)["Pan"], number);
    // Without the method set, the field is still listed but its text is empty.
    EXPECT_EQ(Read(operations, page), (Texts{{"Pan", ""}}));
  }
}

}  // namespace
}  // namespace yelm
