/*
 * Checks the rules that repair look-alike characters from their neighbours, and the trigram counts
 * of English spelling. Corrected builds cells by hand, as if a network had read the given text, so
 * its cases need no image. One test goes the whole way instead: it prints lines, calls ProcessPage
 * and compares the text in the JSON report. The last test holds TrigramScore to rough reference
 * counts.
 */
#include "text/recognition/free_reading/context_rules.h"

#include <gtest/gtest.h>

#include "networks/network_tables.h"
#include "support/environment.h"
#include "support/page_call.h"
#include "support/pages.h"

namespace yelm {
namespace {

// As the generic network would have read the text, with touching cells.
std::string Corrected(std::string_view text, std::string_view field_template = "") {
  test::InitLibrary();
  Cells cells;
  for (const char character : text) {
    const int left = 20 * Count(cells);
    // Cells of 20 pixels lie edge to edge, 0 to 19, then 20 to 39, so their spacing gives the
    // rules no hint.
    CharacterCell cell{.box = {left, 0, left + 19, 30}, .Scores = {(**NetworkSlotTable())[kGenericSlot].classes}};
    // A letter that the network lacks as a small one is stored as a capital, with LowerCase
    // keeping its case.
    cell.Best = cell.HasClass(character) ? character : ToUpper(character);
    cell.LowerCase = IsLower(character);
    cells.push_back(cell);
  }
  const Alphabet alphabet = ParseFieldTemplate(field_template).Allowed;
  // Both passes work on the same cells, so the order counts: the second sees what the first has
  // changed.
  PostProcessRecognizedText({cells, alphabet});
  FixWordPatterns({cells, alphabet});
  std::string corrected;
  for (const CharacterCell& cell : cells) corrected += cell.character();
  return corrected;
}

TEST(ContextRules, CorrectLookAlikes) {
  const std::pair<const char*, const char*> kCases[] = {
      {"HeIIo there", "Hello there"},
      {"2O4I 3S", "2041 35"},
      {"CA8LE", "CABLE"},
      {"Iike it", "like it"},
      {"a1so!", "also!"},
      {"ISTH day", "15TH day"},
      {"3H2", "382"},
      {"a 5 b", "a S b"},
      {"BOI MAIN 5T", "801 MAIN ST"},
      {"VVAY", "WAY"},
      {"''no''", "\"no\""},
      {"IOO", "100"},
      {"WeSt Cove", "West Cove"},
      {"I am", "I am"},
  };
  for (const auto& [read, corrected] : kCases) EXPECT_EQ(Corrected(read), corrected);
  // The template's alphabet limits the repairs: with no zero in it the O stays, though the 2O4 in
  // the cases above became 204.
  EXPECT_EQ(Corrected("2O4", "1:9999[24O]"), "2O4");
  EXPECT_EQ(Corrected("A |", "1:9999[AI ]"), "A I");
}

// Words that are common in writing but rare as spellings keep their "l", as "world" did not.
TEST(ContextRules, KeepTheLOfEverydayWords) {
  const std::vector<std::string> kLines = {
      "the world is already full of people",  "help yourself to a glass of cold milk",
      "she always told the children a story", "only little girls hold the black table",
      "they also sell gold and silver films", "it is really simple to follow the island",
      "the old family clearly likes blue",    "we walked slowly to the early class",
  };
  for (const char* font : {test::kSansFont, test::kSerifFont}) {
    Image page({2600, 150 * Count(kLines) + 200}, PixelFormat::kGray, {300, 300}, 255);
    for (int i = 0; i < Count(kLines); ++i)
      test::DrawText(page, {150, 200 + 150 * i}, kLines[i], {.font = font, .points = 14});
    const test::ProcessedPage processed = test::ProcessPage(test::kAsIs + "_DoRecognizeTextMP_", page);
    ASSERT_EQ(processed.status, 0);
    std::vector<std::string> read;
    const nlohmann::json lines = processed.Json()["Text Lines"]["Lines"];
    for (const nlohmann::json& line : lines) read.push_back(line["OCR Data"]);
    // Comparing whole lists also catches a line that is missing, split or out of order.
    EXPECT_EQ(read, kLines) << font;
  }
}

// The rule of 49 and of ten times assumes counts on the scale of a list of English words.
TEST(ContextRules, KnowEnglishSpelling) {
  const std::pair<const char*, int> kScale[] = {{"the", 1047}, {"and", 1222}, {"ing", 11371}, {"ill", 1175},
                                                {"lis", 1074}, {"eli", 724},  {"llo", 583},   {"lio", 232},
                                                {" th", 854},  {" is", 233},  {"he ", 162}};
  for (const auto& [letters, count] : kScale) {
    const int score = TrigramScore(letters[0], letters[1], letters[2]);
    // For "the", with a count of 1047, scores from 419 to 2617 pass.
    EXPECT_TRUE(score > count / 2.5 && score < count * 2.5) << letters << " " << score;
  }
  EXPECT_LE(TrigramScore('I', 'I', 'L'), 5);
  // -1 sets letters mixed with a digit apart from a spelling that is just rare.
  EXPECT_EQ(TrigramScore('a', '1', 'b'), -1);
}

}  // namespace
}  // namespace yelm
