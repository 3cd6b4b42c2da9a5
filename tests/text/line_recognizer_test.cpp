/*
 * Checks the reading of single lines by printing known text and comparing what comes back. Print
 * draws a text and cuts it to bitonal, with a line record made from the ink's box in place of a
 * finder's. Read sets template and network, runs RecognizeTextLine and returns the text. Field
 * templates are first tested on their own, and the last test runs the module on an attribute
 * store, from saved finder results to saved text.
 */
#include "text/recognition/line_recognizer.h"

#include <gtest/gtest.h>

#include "records/index_image.h"
#include "support/environment.h"
#include "support/pages.h"
#include "text/recognition/field_template.h"
#include "text/recognition/rec_text_module.h"

namespace yelm {
namespace {

struct PrintedField {
  Image page;  // bitonal
  TextLineRecord line;
};

PrintedField Print(const std::string& text, const char* font = test::kSansFont, double points = 12) {
  test::InitLibrary();
  Image page({45 * Count(text) + 60, 120}, PixelFormat::kGray, {300, 300}, kWhite);
  const Rect box = test::DrawText(page, {30, 75}, text, {.font = font, .points = points});
  return {test::InFormat(page, PixelFormat::kBitonal),
          {.Corners = ToTetragon(box.Grown(2, 2)), .Type = TextLineType::kMachinePrint, .BlankDistCoe = 1}};
}

std::string Read(PrintedField field, std::string_view field_template = "", int network_index = 0) {
  field.line.FieldTemplate = field_template;
  field.line.NetworkIndex = network_index;
  const Status status = RecognizeTextLine(field.page, field.line);
  // A failure turns into text such as "-10", so tables can hold it beside real readings.
  return status.ok() ? std::string(field.line.Text) : std::to_string(status.code());
}

TEST(FieldTemplate, IsFixedGroupsOrOneVariableGroup) {
  // A group is least:most[characters]. Groups whose two numbers agree may follow one another:
  // 2:2[A-Z]6:6[0-9] stands for two capitals and six digits. A group with a range, such as 1:9999,
  // must stand alone.
  for (const char* text : {"", "1:1[a]", "2:2[A-Z]6:6[0-9]", "1:9999[A-z]", "2:2[]1:1[a]"}) {
    EXPECT_EQ(ValidateFieldTemplate(text), kOk) << text;
  }
  // Refused are a range beside another group, a count of zero, a maximum below the minimum, stray
  // characters and an unclosed bracket. An empty set fails on its own, though it passes above in
  // front of another group.
  for (const char* text : {"1:1[]", "1:3[a]2:2[b]", "1:2[a]1:3[b]", "0:1[a]", "1:0[a]", "2:1[a]", "1a:2[x]",
                           "1:1[0-9]x", "1:1[0-9", ":1[abc]", "1[a]:1[b]"}) {
    EXPECT_EQ(ValidateFieldTemplate(text), kBadFieldTemplate) << text;
  }
  // A-z means the letters alone, without the [, ^ and _ that lie between Z and a in ASCII.
  const Alphabet letters = ParseFieldTemplate("1:1[A-z\xE9]").Allowed;
  EXPECT_TRUE(letters.HasAll("AZaz\xE9") && !letters.HasAny("[^_-0"));
  EXPECT_TRUE(ParseFieldTemplate("1:1[A-ZA-Z]").Allowed.HasAll("M-"));
}

TEST(LineRecognizer, ReadsProseWithItsCaseAndPunctuation) {
  for (const char* font : {test::kSansFont, test::kSerifFont, test::kSansBoldFont}) {
    for (const char* text :
         {"The quick brown dog runs over a lazy cow, we know.", "Call Susan (her number: 2058-4971) today",
          "INVOICE 73520 TOTAL DUE 648.95", "Hello, he said, she didn't answer"}) {
      EXPECT_EQ(Read(Print(text, font)), text) << font;
    }
  }
}

// A small "j" descends as a capital "J" may; ruling it out there would leave the line no "j" at all.
TEST(LineRecognizer, KeepsTheSmallJThatDescends) {
  for (const char* font : {test::kSansFont, test::kSerifFont}) {
    for (const char* text : {"the jury just enjoyed a major joke", "Jack and Jill jumped in June"}) {
      EXPECT_EQ(Read(Print(text, font)), text) << font;
    }
  }
}

TEST(LineRecognizer, ReadsAThinStemWithADotAsALetter) {
  // At 11 points the stems of a light grotesque are slim enough to pass for bars, but their dots are not part of one.
  for (const char* text : {"his visit is brief", "Wait, it is him!"}) {
    EXPECT_EQ(Read(Print(text, test::kSansFont, 11)), text);
  }
}

TEST(LineRecognizer, FitsTemplates) {
  // The places in a template beat what was printed. O turns into 0 where digits are due; AB1234
  // has six characters for 2 + 1 + 4 places, so the space is put in; 2.34 has four for three
  // places, and the dot goes.
  const struct {
    const char* printed;
    const char* field_template;
    const char* read;
  } kCases[] = {
      {"1O5", "3:3[0-9]", "105"},
      {"AB1234", "2:2[A-Z]1:1[ ]4:4[0-9]", "AB 1234"},
      {"234567", "3:3[0-9]1:1[-]3:3[0-9]", "234-567"},
      {"cow", "3:3[a-z]", "cow"},
      {"2.34", "3:3[0-9]", "234"},
      {"23 45", "1:9999[0-9]", "2345"},
      // Too few cells, too many places and a broken template leave the length free.
      {"234", "6:6[0-9]", "234"},
      {"234", "2147483647:99999999999[0-9]", "234"},
      {"ab", "2:2[0-9", "ab"},
      {"234", "3:3[\xE9]", "-10"},
  };
  for (const auto& [printed, field_template, read] : kCases) {
    EXPECT_EQ(Read(Print(printed), field_template), read) << field_template;
  }
  EXPECT_EQ(Read(Print("234"), "2:5[0-9]").size(), 2U);
  // The last argument picks the network: 9 reads the digits, while 4 ends in -10 when A and B
  // alone are allowed.
  EXPECT_EQ(Read(Print("20458", test::kSansBoldFont), "5:5[0-9]", 9), "20458");
  EXPECT_EQ(Read(Print("AB"), "2:2[AB]", 4), "-10");
}

TEST(LineRecognizer, SplitsTouchingCharacters) {
  PrintedField field = Print("2345 678");
  // A first reading supplies the character boxes that show where to draw.
  ASSERT_EQ(RecognizeTextLine(field.page, field.line), kOk);
  // Hairlines from the foot of each digit of the first word to the next.
  const Vector<Tetragon> boxes = field.line.CharBoxes;
  const int y = static_cast<int>(boxes[0].bottom_left.y) - 3;
  // Runs 6 pixels into the next box, as a rounded digit may have no ink at the very edge of its
  // box.
  test::FillBox(field.page, {static_cast<int>(boxes[0].top_right.x), y, static_cast<int>(boxes[1].top_left.x) + 6, y},
                {});
  EXPECT_EQ(Read(std::move(field)), "2345 678");
}

TEST(LineRecognizer, ReadsLightPrintAndHeavyStrokes) {
  PrintedField field = Print("Heavy 24", test::kSansBoldFont);
  for (int y = 0; y < field.page.height(); ++y) {
    // No finder runs here, so Inverted has to be set by hand to match the flipped page.
    for (int i = 0; i < field.page.row_bytes(); ++i) field.page.row(y)[i] ^= 0xFF;
  }
  field.line.Inverted = field.line.ThinStrokes = true;
  field.line.StrokeWidth = 9;
  EXPECT_EQ(Read(std::move(field)), "Heavy 24");
}

TEST(LineRecognizer, GivesTheLastWordTheRestOfALongLine) {
  std::string text = "and";
  for (int i = 1; i < 40; ++i) text += " and";
  PrintedField field = Print(text);
  ASSERT_EQ(RecognizeTextLine(field.page, field.line), kOk);
  ASSERT_EQ(Count(field.line.Words), kMaxLineWords);
  EXPECT_EQ(field.line.TextOf(field.line.Words[30]), "and");
  // A word takes four characters with its space, so word 31 starts at 124 of 159 and holds the
  // remaining 35, nine times "and".
  EXPECT_EQ(field.line.TextOf(field.line.Words[31]), text.substr(31 * 4));
  EXPECT_EQ(field.line.CharBoxes.size(), text.size());
}

TEST(LineRecognizer, SurvivesNoiseAndOverfullLines) {
  test::InitLibrary();
  Image comb({30000, 12}, PixelFormat::kBitonal, {300, 300}, kWhite);
  // The steps of 4, 13 and 13 repeat after 30 pixels, which gives 3000 bars.
  for (int x = 0; x < comb.width(); x += x % 3 == 0 ? 4 : 13) test::FillBox(comb, {x, 1, x + 1, 10}, {});
  const Image pages[] = {std::move(comb), test::RandomImage({900, 40}, PixelFormat::kBitonal),
                         Image({1, 1}, PixelFormat::kBitonal, {})};
  for (const Image& page : pages) {
    for (const char* field_template : {"", "500:500[0-9]1:1[ ]1:1[-]519:519[A-z]"}) {
      // The corners reach beyond the page on all sides. What is read does not matter, just that
      // the call succeeds and keeps to the limit.
      const Result<TextLineRecord> line =
          RecognizeWithTemplate(page, ToTetragon({-9, -9, INT_MAX, INT_MAX}), "", field_template);
      ASSERT_TRUE(line.ok());
      EXPECT_LE(Count(line->Text), kMaxLineCharacters);
    }
  }
}

TEST(LineRecognizer, StopsAtALineWhoseCornersAreOutOfOrder) {
  const PrintedField field = Print("Paper");
  // One line to read, one of hand print that DoRecognitionMP passes over, one whose top corners
  // will coincide, and one behind it that is not reached. The text read before the stop is kept.
  TextLineList list{true, {field.line, field.line, field.line, field.line}};
  list.Lines[1].Type = TextLineType::kHandPrint;
  list.Lines[2].Corners.top_right = list.Lines[2].Corners.top_left;
  EXPECT_EQ(RecognizeTextLines(field.page, {.DoRecognitionMP = true}, list), kDegenerate);
  EXPECT_EQ(list.Lines[0].Text, "Paper");
  EXPECT_EQ(list.Lines[1].Text + list.Lines[3].Text, "");
  // I, l, 1 and / fold to a bar, o and 0 to O, and the space goes.
  EXPECT_EQ(FoldConfusableCharacters("Il 1o/0"), "|||O|O");
}

TEST(RecTextModule, SkipsBarcodesAndKeepsToTheRegionOfInterest) {
  PrintedField field = Print("north east west down");
  AttributeStore store;
  store.SetCurrentSide(Face::kFront);
  const Bag bag = store.image_bag();
  CFindText::YRM_SaveResults(store, bag, {true, {field.line}});
  // Must come before the page is moved into the store below. The label covers columns 0 to 150 and
  // with them the word "north".
  test::FillBox(IndexImageOf(store, field.page), {0, 0, 150, 119}, {kBarcodeLabel, kBarcodeLabel, kBarcodeLabel});
  store.SetPageImage(Face::kFront, std::move(field.page));
  store.SetIntAttribute(bag, "CRecText.Enable", 1);
  store.SetIntAttribute(bag, "CRecText.DoRecognitionMP.Bool", 1);
  const auto read = [&] {
    EXPECT_EQ(CRecText::YRM_ProcessProc(store), kOk);
    return CFindText::YRM_LoadResults(store, bag).Lines.at(0);
  };
  EXPECT_EQ(read().Text, "east west down");

  store.SetIntAttribute(bag, "CSkewDetect.use_roi.Bool", 1);
  const std::pair<const char*, double> kRegion[] = {{"top_left_x", 300},    {"bottom_left_x", 300},
                                                    {"top_right_x", 330},   {"bottom_right_x", 330},
                                                    {"bottom_left_y", 119}, {"bottom_right_y", 119}};
  for (const auto& [corner, value] : kRegion) {
    store.SetDoubleAttribute(bag, std::string("CSkewDetect.roi_") + corner + ".Double", value);
  }
  // The region is 31 columns wide, yet "west" comes back whole: a word is kept or dropped, not
  // cut.
  const TextLineRecord line = read();
  EXPECT_EQ(line.Text, "west");
  EXPECT_EQ(line.Words.at(0).TextOffset, 0);
  EXPECT_EQ(line.CharBoxes.at(0).top_left.x, line.Corners.top_left.x);

  store.SetStringAttribute(bag, "CRecText.FontNetworkName.String", "helveticabold[a9]");
  EXPECT_EQ(CRecText::YRM_ProcessProc(store), kInvalidParameter);
}

}  // namespace
}  // namespace yelm
