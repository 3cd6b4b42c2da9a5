/*
 * Exercises the built-in barcode engine by drawing symbols of known content on blank pages and
 * comparing what is read with what was encoded. EncodeSymbol makes the modules, PageWith or
 * DrawSymbol places them with a chosen size, tilt and ink spread, and Read runs the engine in four
 * directions and insists that it reports no error. Some tests cover what has to stay unread, such
 * as wrong checks, plain text and damage beyond repair, and the last one decodes PDF417 codewords
 * without an image.
 */
#include "barcode/engine/engine.h"

#include <gmock/gmock.h>

#include "barcode/built_in_path.h"
#include "barcode/engine/pdf417/compaction.h"
#include "barcode/symbols.h"
#include "support/environment.h"
#include "support/page_call.h"
#include "support/pages.h"

namespace yelm::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

const std::string kBuiltIn = " " + Setting("CBarcode.ZarvoEngine.Bool", 0);
// Mixes letters, punctuation, bytes above 0x7F and more digits in a row than the 44 of one numeric
// group, so that PDF417 needs several kinds of compaction.
const std::string kLongText =
    "Invoice 4711, due 2031-05-17: {EUR 1234567890123456789012345678901234567890123456789} "
    "\xE4\xF6\xFC\x80\x81\x82\x83 ok?";

std::vector<std::string> Read(ImageView page, engine::OKU_EngineHandle handle = {}) {
  // Overrides the caller's directions, so a test of the direction flags has to call the engine
  // itself.
  handle.direction_flags = 0xF;
  std::vector<std::string> texts;
  const engine::OKU_Recognition recognition = engine::OKU_BarcodeEngine_Recognize(handle, page);
  EXPECT_EQ(recognition.error_code, engine::kOkuNoError);
  for (const auto& result : recognition.results) texts.emplace_back(result.text);
  return texts;
}

Image PageWith(const ModuleRows& rows, SymbolPlacement placement = {.module = 3, .row_height = 80}) {
  const int height = Count(rows) * static_cast<int>(placement.row_height);
  Image page = BlankPage({static_cast<int>(Count(rows[0]) * placement.module) + 120, height + 160});
  placement.centre = {page.width() / 2.0, page.height() / 2.0};
  DrawSymbol(page, rows, placement);
  return page;
}

TEST(BuiltInEngine, ReadsEverySymbologyInEveryDirection) {
  const struct {
    Zint symbology;
    int number;
    std::string data, text;
  } cases[] = {{Zint::kCode128, 1, "Ab\t123456x", "Ab\t123456x"},       {Zint::kCode39, 6, "A-1 $/Z", "A-1 $/Z"},
               {Zint::kEan, 3, "400638133397", "4006381333979"},        {Zint::kEan, 2, "9638507", "96385074"},
               {Zint::kUpcA, 4, "03600029145", "036000291452"},         {Zint::kUpcE, 5, "425261", "4252614"},
               {Zint::kPdf417, 102, "Two dimensions", "Two dimensions"}};
  for (const auto& [symbology, number, data, text] : cases) {
    const ModuleRows rows = EncodeSymbol(symbology, data);
    for (const int degrees : {0, 90, 180, 270, 5, 85, 185, 265}) {
      SCOPED_TRACE(text + " at " + std::to_string(degrees));
      Image page = BlankPage({640, 640});
      const Tetragon drawn = DrawSymbol(page, rows, {{320, 320}, 3, rows.size() > 1 ? 10.0 : 120, 1.0 * degrees});
      AddNoise(page, 8);
      const auto found = ReadBarcodes("_DoBarcodeDetection_" + std::to_string(number) + kBuiltIn, page);
      ASSERT_THAT(TextsOf(found), ElementsAre(text));
      // Rounds to the nearest quarter turn: 85 gives 130 / 90 = 1, and 265 gives 310 / 90 = 3.
      const int quarters = (degrees + 45) / 90;
      EXPECT_EQ(found[0].direction, quarters + 1);
      const std::array<Point, 4> clockwise{drawn.top_left, drawn.top_right, drawn.bottom_right, drawn.bottom_left};
      // After one quarter turn corner(0) is clockwise[3], which is drawn.bottom_left. Adding 4
      // keeps the index from going negative.
      const auto corner = [&](int index) { return clockwise[(index + 4 - quarters) % 4]; };
      // The edges are drawn out to the symbol's box.
      EXPECT_LT(CornerError(found[0].corners, {corner(0), corner(1), corner(3), corner(2)}),
                degrees % 90 == 0 ? 5 : 50);
    }
  }
}

TEST(BuiltInEngine, ReadsEveryDigitBesideTheGuards) {
  for (char digit = '0'; digit <= '9'; ++digit) {
    // An EAN-13's first digit is only implied by the pattern of its left half, so the digit stands
    // twice to have one copy directly beside the left guard.
    const std::string ean = std::string(2, digit) + "1234567890";
    EXPECT_THAT(Read(PageWith(EncodeSymbol(Zint::kEan, ean)), {engine::kEan13}), ElementsAre(testing::StartsWith(ean)));
    // The six digits of UPC-E begin and end with the digit, so it touches both guards; the number
    // system before them alternates between 0 and 1.
    const std::string upc = digit + std::string("5678") + digit;
    EXPECT_THAT(Read(PageWith(EncodeSymbol(Zint::kUpcE, (digit % 2 == 0 ? "0" : "1") + upc)), {engine::kUpcE}),
                ElementsAre(testing::StartsWith(upc)));
  }
}

TEST(BuiltInEngine, DoesNotBendDigitsIntoAnotherSymbol) {
  for (const std::string ean : {"54782273", "8413600298517", "9780596008574"}) {
    // The last digit is left off because the encoder works it out. The handle singles out no
    // symbology, so a second reading as another one would fail the exact match.
    EXPECT_THAT(Read(PageWith(EncodeSymbol(Zint::kEan, ean.substr(0, ean.size() - 1)))), ElementsAre(ean));
  }
}

TEST(BuiltInEngine, ForgivesOddModulesInkSpreadAndPoorContrast) {
  const ModuleRows code128 = EncodeSymbol(Zint::kCode128, "Spread 0815");
  // A module of 3.4 pixels makes bars begin between pixels, while the spread thins or thickens
  // them.
  for (const double spread : {-0.8, 0.0, 1.0}) {
    EXPECT_THAT(Read(PageWith(code128, {.module = 3.4, .ink_spread = spread})), ElementsAre("Spread 0815")) << spread;
  }
  for (const int noise : {0, 3}) {
    Image pale = PageWith(code128);
    for (int y = 0; y < pale.height(); ++y) {
      for (uint8_t& level : std::span(pale.row(y), pale.width())) level = level < 128 ? 170 : 230;
    }
    AddNoise(pale, noise);
    EXPECT_THAT(Read(pale), ElementsAre("Spread 0815")) << noise;
  }
}

TEST(BuiltInEngine, KeepsNeighboursApart) {
  const ModuleRows left = WithRatio3To1(EncodeSymbol(Zint::kCode39, "LEFT"));
  const ModuleRows right = WithRatio3To1(EncodeSymbol(Zint::kCode39, "NEXT"));
  Image page = BlankPage({900, 500});
  DrawSymbol(page, left, {{250, 120}});
  DrawSymbol(page, right, {{570, 120}});
  DrawSymbol(page, left, {{250, 350}});
  EXPECT_THAT(Read(page, {engine::kCode39}), UnorderedElementsAre("LEFT", "NEXT", "LEFT"));
  EXPECT_EQ(Read(page, {.symbology_mask = engine::kCode39, .max_results = 1}).size(), 1);
}

TEST(BuiltInEngine, Code39HasOptionsForCheckAndFullAscii) {
  const auto read = [](const char* text, engine::Symbology symbology, bool check) {
    return Read(PageWith(EncodeSymbol(Zint::kCode39, text)), {.symbology_mask = symbology, .code39_has_check = check});
  };
  // A is 10 and B is 11, and their sum 21 stands for L. The matching check character is left out
  // of the text; M, worth 22, does not fit.
  EXPECT_THAT(read("ABL", engine::kCode39, true), ElementsAre("AB"));
  EXPECT_THAT(read("ABM", engine::kCode39, true), IsEmpty());
  // %1 is no full-ASCII pair and the last $ has no partner; neither leaves a trace in the text.
  EXPECT_THAT(read("+A$M%Q%1/AZ$", engine::kCode39FullAscii, false), ElementsAre("a\r|!Z"));
}

TEST(BuiltInEngine, ReadsNothingFromWrongChecksOrPlainText) {
  for (const auto& [symbology, right, wrong] :
       {std::tuple(Zint::kCode128, "ABCDEFGH", "AXCDEFGH"), std::tuple(Zint::kEan, "400638133393", "401638133393")}) {
    ModuleRows spliced = EncodeSymbol(symbology, right);
    // The first 45 modules hold the start and three characters of Code 128, or the left guard and
    // left half of an EAN-13. The characters stay well-formed, so only the check can tell that the
    // parts do not belong together.
    spliced[0].replace(0, 45, EncodeSymbol(symbology, wrong)[0], 0, 45);
    EXPECT_THAT(Read(PageWith(spliced)), IsEmpty()) << right;
  }
  EXPECT_THAT(Read(MakeTextPage({.width_inches = 5, .height_inches = 5}).image), IsEmpty());
  for (const Size size : {Size{1, 1}, Size{300, 1}, Size{2, 300}}) {
    EXPECT_THAT(Read(RandomImage(size, PixelFormat::kGray)), IsEmpty());
  }
}

TEST(BuiltInEngine, RefusesAHandleItCannotServeWithAMessage) {
  const Image page = PageWith(EncodeSymbol(Zint::kCode128, "refused"));
  for (const engine::OKU_EngineHandle handle :
       {engine::OKU_EngineHandle{.symbology_mask = 0}, engine::OKU_EngineHandle{.direction_flags = 256},
        engine::OKU_EngineHandle{.direction_flags = 1, .max_results = -1}}) {
    const engine::OKU_Recognition recognition = engine::OKU_BarcodeEngine_Recognize(handle, page);
    EXPECT_EQ(recognition.error_code, engine::kOkuInvalidParameter);
    EXPECT_STREQ(recognition.message, "Invalid parameter to OKU_BarcodeEngine_Recognize");
    EXPECT_THAT(recognition.results, IsEmpty());
  }
  // Asking for no results is allowed, unlike a negative count; Read also checks that no error is
  // reported.
  EXPECT_THAT(Read(page, {.max_results = 0}), IsEmpty());
  EXPECT_THAT(Read(page, {.symbology_mask = 0x40}), IsEmpty());
}

TEST(BuiltInEngine, MeasuresInThePixelsOfAPageOfAnyFormat) {
  Image page = BlankPage({1000, 500}, 600);
  DrawSymbol(page, EncodeSymbol(Zint::kEan, "9638507"), {{500, 250}, 8, 200});
  BarcodeSettings settings;
  settings.types[static_cast<int>(BarcodeTypeIndex::kEan)] = {true, 0.8, 1, 0.2, 0.4, 1, 20};
  const ScopedPool pool(8 << 20);
  for (const PixelFormat format : {PixelFormat::kBitonal, PixelFormat::kGray, PixelFormat::kBgr}) {
    const BarcodeResults found = *ReadBarcodesWithBuiltInEngine(settings, InFormat(page, format));
    ASSERT_EQ(found.size(), 1);
    EXPECT_TRUE(found[0].accepted);
    EXPECT_NEAR(found[0].width, 67 * 8, 6);
    EXPECT_NEAR(found[0].height, 200, 6);
  }
  EXPECT_TRUE(pool.IsClean());
}

TEST(Pdf417, ReadsAllShapesAndLevels) {
  for (const char* options :
       {"--cols=1 --secure=0", "--cols=5 --secure=3", "--cols=16 --secure=8", "--cols=30 --secure=4"}) {
    const ModuleRows rows = EncodeSymbol(Zint::kPdf417, kLongText, options);
    EXPECT_THAT(Read(PageWith(rows, {.module = 2.6, .row_height = 8, .degrees = 1})), ElementsAre(kLongText))
        << options;
  }
}

TEST(Pdf417, CorrectsDamageUpToItsLimit) {
  const ModuleRows intact = EncodeSymbol(Zint::kPdf417, kLongText, "--cols=4 --secure=3");
  // Each of the first rows gets the codeword of its neighbour, which only the error correction can notice.
  const auto read_with_errors = [&](int errors) {
    ModuleRows rows = intact;
    // A codeword is 17 modules wide. After the start pattern and the left row indicator, offset 51
    // is the second data codeword, which takes the third's pattern from the same row.
    for (int row = 0; row < errors; ++row) rows[row].replace(3 * 17, 17, intact[row], 4 * 17, 17);
    return Read(PageWith(rows, {.module = 3, .row_height = 9}));
  };
  // Level 3 has 16 correction codewords and each wrong codeword uses two. Seven errors use 14;
  // eight would use up all 16 and are expected to be refused.
  for (const int errors : {1, 4, 7}) EXPECT_THAT(read_with_errors(errors), ElementsAre(kLongText)) << errors;
  for (const int errors : {8, 15}) EXPECT_THAT(read_with_errors(errors), IsEmpty()) << errors;
}

TEST(Pdf417, DoesWithoutItsStopPatternOrPartOfItsStart) {
  const ModuleRows intact = EncodeSymbol(Zint::kPdf417, kLongText, "--cols=3 --secure=3");
  ModuleRows no_stop = intact;
  for (std::string& row : no_stop) row.resize(row.size() - 18);
  ModuleRows broken_start = intact;
  // Blanks of equal width leave the rest of these eight rows in its place.
  for (int row = 8; row < 16; ++row) broken_start[row].replace(0, 17, 17, ' ');
  for (const ModuleRows& rows : {no_stop, broken_start}) {
    EXPECT_THAT(Read(PageWith(rows, {.module = 4, .row_height = 12, .degrees = -3})), ElementsAre(kLongText));
    EXPECT_THAT(Read(PageWith(rows, {.module = 2, .row_height = 6})), ElementsAre(kLongText));
  }
}

TEST(Pdf417, UndoesEveryCompaction) {
  // In text mode codeword 29 is A and a punctuation shift, so the next one's first half is a
  // semicolon. After 902, 1 * 900 + 100 = 1000 loses its leading 1 and gives 000. Five codewords
  // after 924 make six bytes, here five zeros and A. Codewords 925 to 927 are skipped with their
  // arguments, and 928 ends the text.
  const std::pair<std::vector<int>, std::string> cases[] = {
      {{29, 1}, "A;B"},
      {{27 * 30, 913, 200, 1},
       "a\xC8"
       "ab"},
      {{901, 65, 66, 67, 68, 69}, "ABCDE"},
      {{924, 0, 0, 0, 0, 65, 900, 1}, std::string("\0\0\0\0\0AAB", 8)},
      {{902, 1, 100}, "000"},
      {{927, 26, 1, 901, 65, 926, 1, 2, 66, 925}, "ABAB"},
      {{1, 928, 1}, "AB"}};
  for (const auto& [codewords, text] : cases) EXPECT_EQ(std::string(engine::OKU_DecodeCodewords(codewords)), text);
}

}  // namespace
}  // namespace yelm::test
