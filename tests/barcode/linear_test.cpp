/*
 * Draws linear barcodes from encoded module patterns, reads them back and compares text, type,
 * direction and corners with what was drawn. Most tests go through PageWith and Read, which build
 * a page around one symbol and run ReadBarcodes with an operations string; a Sample ties an
 * encoder's input to the number that requests its type and to the text expected back. Two tests
 * call DecodeLinearBarcodes directly, to see scan limits, partial starts and how far a column is
 * searched. Refusals matter as much as readings: wrong check characters, overlong texts and plain
 * text must yield nothing.
 */
#include <gmock/gmock.h>

#include "barcode/linear/linear_engine.h"
#include "barcode/symbols.h"
#include "core/containers.h"
#include "imaging/turning/quarter_turns.h"
#include "support/page_call.h"
#include "support/pages.h"

namespace yelm::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAreArray;

struct Sample {
  Zint symbology;
  std::string encoded;
  std::string number;  // in the operations string
  std::string type;
  // Defaults to the encoded text, which is initialised before it. It is given explicitly where the
  // two differ: UPC-E comes back expanded, so 425261 reads as 04210000526, and Codabar loses its
  // start and stop letters.
  std::string read = encoded;

  std::string operations() const { return "_DoBarcodeDetection_" + number + " "; }
};

const Sample kCode39{Zint::kCode39, "K9-$Z", "6", "CODE39"};
const Sample kCode128{Zint::kCode128, "Ab 123456", "1", "CODE128"};
const Sample kInterleaved{Zint::kInterleaved2of5, "0123456789", "7", "INTERLEAVED25"};
const Sample kSamples[] = {kCode39,
                           kCode128,
                           kInterleaved,
                           {Zint::kEan, "590123412345", "3", "EAN8"},
                           {Zint::kEan, "9638507", "2", "EAN8"},
                           {Zint::kUpcA, "03600029145", "4", "UPCA"},
                           {Zint::kUpcE, "425261", "5", "UPCE", "04210000526"},
                           {Zint::kCode93, "Code 93", "8", "CODE93"},
                           {Zint::kCodabar, "A40156$D", "9", "CODABAR", "40156$"},
                           {Zint::kIata2of5, "90417", "23", "L2OF5"}};

// A page that is just large enough.
Image PageWith(const ModuleRows& rows, SymbolPlacement placement = {}, Tetragon* corners = nullptr) {
  // Length of the symbol along its reading direction, in pixels: one character of a row is one
  // module.
  const int length = static_cast<int>(Count(rows[0]) * placement.module);
  // Leaves 100 pixels before and after the symbol. The extra tenth of its length makes room for
  // skew: at 5 degrees the ends move apart by about 0.087 of the length.
  Size size{length + 200, static_cast<int>(Count(rows) * placement.row_height) + length / 10 + 100};
  // Rounding to the nearest quarter turn lets a skewed symbol count as upright or lying: 93 and
  // 265 degrees swap the sides, while -5 and 177 do not.
  if (std::lround(placement.degrees / 90) % 2 != 0) std::swap(size.width, size.height);
  Image page = BlankPage(size);
  // Callers give the centre as an offset from the middle of the page, so the default placement
  // lands in the middle.
  placement.centre = placement.centre + Point{size.width / 2.0, size.height / 2.0};
  const Tetragon drawn = DrawSymbol(page, rows, placement);
  if (corners != nullptr) *corners = drawn;
  return page;
}

std::vector<std::string> Read(const std::string& operations, const ModuleRows& rows,
                              const SymbolPlacement& placement = {}) {
  return TextsOf(ReadBarcodes(operations, PageWith(rows, placement)));
}

TEST(LinearEngine, ReadsEverySymbologyInFourDirectionsAndSkewed) {
  for (const Sample& sample : kSamples) {
    const ModuleRows rows = EncodeSymbol(sample.symbology, sample.encoded);
    for (int quarters = 0; quarters < 4; ++quarters) {
      for (const int skew : {0, 2, 5, -5}) {
        SCOPED_TRACE(sample.type + " at " + std::to_string(90 * quarters + skew));
        Tetragon corners;
        const Image page = PageWith(rows, {.module = 4, .degrees = 90.0 * quarters + skew}, &corners);
        const auto barcodes = ReadBarcodes(sample.operations() + Setting("CBarcode.Step_Out_Dist.Int", 0), page);
        EXPECT_THAT(TextsOf(barcodes), ElementsAre(sample.read));
        // A failed EXPECT does not leave the test, so without this the lines below would index an
        // empty result.
        if (barcodes.size() != 1) continue;
        EXPECT_EQ(barcodes[0].type, sample.type);
        // Directions count quarter turns from 1, and the skew of up to 5 degrees must not change
        // them.
        EXPECT_EQ(barcodes[0].direction, quarters + 1);
        // The drawn corners turn with the symbol, but the reported ones are named as they lie on
        // the page, so the names move on by one corner for every quarter turn.
        for (int i = 0; i < quarters; ++i)
          corners = {corners.bottom_left, corners.top_left, corners.bottom_right, corners.top_right};
        EXPECT_LT(CornerError(barcodes[0].corners, corners), 4);
      }
    }
  }
}

// Columns are sampled on every second row, so an edge is placed to two rows and a module of 2.5 pixels can measure 2
// or 4; whole multiples of the sampling and modules of five pixels and more are read.
TEST(LinearEngine, ReadsColumnsDownThePageItself) {
  for (const Sample& sample : {kCode39, kCode128, kInterleaved, kSamples[3]}) {
    for (const double module : {2, 3, 5, 6}) {
      for (const double degrees : {90, 270, 93}) {
        EXPECT_THAT(Read(sample.operations(), EncodeSymbol(sample.symbology, sample.encoded),
                         {.module = module, .row_height = 50, .degrees = degrees}),
                    ElementsAre(sample.read))
            << sample.type << ", module " << module << " at " << degrees;
      }
    }
  }
}

TEST(LinearEngine, ReadsModulesOfTwoToFourteenPixelsAtBothRatios) {
  for (const Sample& sample : {kCode39, kCode128, kInterleaved, kSamples[3]}) {
    std::vector<ModuleRows> forms = {EncodeSymbol(sample.symbology, sample.encoded)};
    // Code 39 is tested in a second form, with its wide elements at three modules instead of the
    // encoder's own ratio.
    if (sample.symbology == Zint::kCode39) forms.push_back(WithRatio3To1(forms[0]));
    for (const ModuleRows& rows : forms) {
      // Goes up by halves to 6 and then by whole pixels: 2, 2.5 and so on to 6, then 7 to 14.
      // These steps are exact in binary, so 14 itself is included.
      for (double module = 2; module <= 14; module += module < 6 ? 0.5 : 1) {
        EXPECT_THAT(Read(sample.operations(), rows, {.module = module, .row_height = 50}), ElementsAre(sample.read))
            << sample.type << ", module " << module;
      }
    }
  }
}

TEST(LinearEngine, ReadsAtAnyOffsetAndWithSpreadInk) {
  for (const Sample& sample : {kCode39, kCode128}) {
    const ModuleRows rows = EncodeSymbol(sample.symbology, sample.encoded);
    for (int offset = 0; offset < 32; ++offset) {
      // The centre moves from 16 pixels left of the middle to 15 right of it, one pixel at a time,
      // while the ink spread cycles through -1, 0 and 1. With a module of 4.25 the bar edges also
      // fall on fractions of a pixel.
      const SymbolPlacement placement{
          .centre = {offset - 16.0, 0}, .module = 4.25, .row_height = 50, .ink_spread = offset % 3 - 1.0};
      EXPECT_THAT(Read(sample.operations(), rows, placement), ElementsAre(sample.read)) << offset;
    }
  }
}

TEST(LinearEngine, KnowsEveryCharacter) {
  std::string ascii;
  std::string pairs;
  for (int c = 0; c < 128; ++c) ascii += static_cast<char>(c);
  // Counting from 100 and cutting off the first digit keeps the leading zeros: 107 gives 07. The
  // result holds the pairs 00 to 99 in order.
  for (int pair = 100; pair < 200; ++pair) pairs += std::to_string(pair).substr(1);
  const Sample alphabets[] = {{Zint::kCode39, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%", "6"},
                              {Zint::kCode93, ascii, "8"},
                              {Zint::kCode128, ascii, "1"},
                              {Zint::kCode128, pairs, "1"}};
  for (const Sample& alphabet : alphabets) {
    // Pieces of 32 characters keep the symbols short. The number is even, so no digit pair is
    // split between two symbols: a full piece of the pairs holds 16 of them.
    for (size_t first = 0; first < alphabet.encoded.size(); first += 32) {
      const std::string text = alphabet.encoded.substr(first, 32);
      EXPECT_THAT(Read(alphabet.operations(), EncodeSymbol(alphabet.symbology, text), {.row_height = 40}),
                  ElementsAre(text));
    }
  }
  EXPECT_THAT(Read("_DoBarcodeDetection_9", EncodeSymbol(Zint::kCodabar, "B0123456789-$:/.+C")),
              ElementsAre("0123456789-$:/.+"));
  // The last digit of a UPC-E code selects where the zeros go. With 12345 before it, 0 to 2 give
  // 012, that digit, four zeros and 345; 3 gives 0123, five zeros and 45; 4 gives 01234, five
  // zeros and 5; 5 to 9 give 012345, four zeros and the digit itself.
  const std::string expansions[] = {"01200000345", "01210000345", "01220000345", "01230000045", "01234000005",
                                    "01234500005", "01234500006", "01234500007", "01234500008", "01234500009"};
  for (int digit = 0; digit < 10; ++digit) {
    // The first digit of a thirteen-digit EAN has no bars of its own; it is told by the parity
    // pattern of the six digits after it. Ten first digits therefore cover all ten patterns.
    const std::string ean = std::to_string(digit) + "12345678901";
    EXPECT_THAT(Read("_DoBarcodeDetection_2", EncodeSymbol(Zint::kEan, ean), {.row_height = 40}), ElementsAre(ean));
    EXPECT_THAT(
        Read("_DoBarcodeDetection_5", EncodeSymbol(Zint::kUpcE, "12345" + std::to_string(digit)), {.row_height = 40}),
        ElementsAre(expansions[digit]));
  }
}

TEST(LinearEngine, ReadsSymbolsStackedAndSideBySide) {
  for (const int degrees : {0, 2, 90, 180}) {
    Image page = BlankPage({1500, 1500});
    std::vector<std::string> texts;
    for (int i = 0; i < 6; ++i) {
      texts.push_back("N" + std::to_string(i));
      // Two rows of three, each symbol 12 pixels lower than the one to its left, so that
      // neighbours do not line up exactly. The upper row has modules of 3 pixels and the lower row
      // modules of 6.
      const Point place{270 + 480.0 * (i % 3), 300 + 170.0 * (i / 3) + 12 * (i % 3)};
      DrawSymbol(
          page, EncodeSymbol(i % 2 == 0 ? Zint::kCode39 : Zint::kCode128, texts.back()),
          {.centre = degrees == 90 ? Transposed(place) : place, .module = i < 3 ? 3.0 : 6.0, .degrees = 1.0 * degrees});
    }
    const std::string both = "_DoBarcodeDetection_1,6 ";
    EXPECT_THAT(TextsOf(ReadBarcodes(both, page)), UnorderedElementsAreArray(texts)) << degrees;
    // The limits below depend on which symbols come first and which share a line, so they are
    // checked on the upright page alone.
    if (degrees != 0) continue;
    EXPECT_THAT(TextsOf(ReadBarcodes(both + "_BarcodeMaxPerImage_4", page)), ElementsAre("N0", "N1", "N2", "N3"));
    EXPECT_THAT(TextsOf(ReadBarcodes(both + Setting("CBarcode.BarPerLineMax.Int", 1), page)),
                testing::Not(testing::Contains("N1")));
    EXPECT_THAT(ReadBarcodes(both + "_BarcodeSearchDirection_14", page), IsEmpty());
  }
}

// Read one way or the other, these begin like a symbol of two widths whose decoder then fails. The line is searched
// again for the others from just before that start, which must still count its white as the lead of a first bar.
TEST(LinearEngine, ReadsASymbolWhoseStartAnotherSymbologyClaimedFirstAtAnyResolution) {
  const struct {
    Zint symbology;
    std::string encoded;
    std::string operations;
    std::string read;
  } kClaimed[] = {{Zint::kEan, "590123412345", "_DoBarcodeDetection_3,23", "590123412345"},
                  {Zint::kUpcE, "425261", "_DoBarcodeDetection_5,7", "04210000526"},
                  {Zint::kCode93, "CODE93X", "_DoBarcodeDetection_8,7", "CODE93X"}};
  for (const auto& sample : kClaimed) {
    const ModuleRows rows = EncodeSymbol(sample.symbology, sample.encoded);
    for (const int dpi : {300, 500, 600}) {
      for (const int degrees : {0, 90, 180, 270}) {
        // Modules of 3, 5 and 6 pixels at 300, 500 and 600 dpi, so the printed size stays at a
        // hundredth of an inch and just the resolution changes.
        const double module = dpi / 100.0;
        const int length = static_cast<int>(Count(rows[0]) * module) + dpi;
        Image page = BlankPage(degrees % 180 == 0 ? Size{length, dpi} : Size{dpi, length}, dpi);
        DrawSymbol(page, rows,
                   {.centre = {page.width() / 2.0, page.height() / 2.0},
                    .module = module,
                    .row_height = dpi / 3.0,
                    .degrees = 1.0 * degrees});
        EXPECT_THAT(TextsOf(ReadBarcodes(sample.operations, page)), ElementsAre(sample.read))
            << sample.operations << " at " << dpi << " dpi, " << degrees << " degrees";
      }
    }
  }
}

TEST(LinearEngine, SeparatesNeighboursThatAreCloserThanItsQuietZone) {
  const std::string pair =
      EncodeSymbol(Zint::kCode39, "LEFT")[0] + std::string(17, ' ') + EncodeSymbol(Zint::kCode39, "RIGHT")[0];
  EXPECT_THAT(Read("_DoBarcodeDetection_6", {pair}), ElementsAre("LEFT", "RIGHT"));
}

TEST(LinearEngine, RefusesAWrongCheckCharacter) {
  // The first half of one symbol with the second half of another that differs from it only in the first.
  const auto spliced = [](Zint symbology, const std::string& first, const std::string& second, size_t modules) {
    // The cuts fall between characters: 45 modules are the UPC-A start guard and six digits of
    // seven modules, 22 are the Code 128 start and one character of 11, and 18 are the Code 93
    // start and one character of 9. Each character is thus valid alone, and just the check can
    // tell that the halves do not belong together.
    return ModuleRows{EncodeSymbol(symbology, first)[0].substr(0, modules) +
                      EncodeSymbol(symbology, second)[0].substr(modules)};
  };
  for (char digit = '1'; digit <= '9'; ++digit) {
    // The check digit belongs to the number that begins with 0. The first digit has weight 3, and
    // no digit from 1 to 9 makes three times itself a multiple of ten, so the check is wrong for
    // all nine.
    const ModuleRows rows = spliced(Zint::kUpcA, digit + std::string("3600029147"), "03600029147", 45);
    for (const double module : {2, 3, 4, 6}) {
      EXPECT_THAT(Read("_DoBarcodeDetection_2,4", rows, {.module = module, .row_height = 40}), IsEmpty()) << digit;
    }
  }
  EXPECT_THAT(Read("_DoBarcodeDetection_1", spliced(Zint::kCode128, "abcd", "xbcd", 22)), IsEmpty());
  EXPECT_THAT(Read("_DoBarcodeDetection_8", spliced(Zint::kCode93, "ABCD", "XBCD", 18)), IsEmpty());
}

TEST(LinearEngine, VerifiesAndDropsAnOptionalCheckCharacterOnRequest) {
  const std::string operations = "_DoBarcodeDetection_6,7,9 " + Setting("CBarcode.BarQualifiers.Int", 0x20);
  // The vers option makes the encoder append a check character, which must be verified and then
  // left out of the text.
  EXPECT_THAT(Read(operations, EncodeSymbol(Zint::kCode39, "AB12", "--vers=1")), ElementsAre("AB12"));
  EXPECT_THAT(Read(operations, EncodeSymbol(Zint::kInterleaved2of5, "12345", "--vers=1")), ElementsAre("12345"));
  EXPECT_THAT(Read(operations, EncodeSymbol(Zint::kCodabar, "A1234B", "--vers=1")), ElementsAre("1234"));
  EXPECT_THAT(Read(operations, EncodeSymbol(Zint::kCode39, "AB12")), IsEmpty());
  EXPECT_THAT(Read(operations, EncodeSymbol(Zint::kInterleaved2of5, "123456")), IsEmpty());
}

TEST(LinearEngine, NeverTakesAPieceOfASkewedSymbolForTheWhole) {
  for (int i = 0; i < 12; ++i) {
    // Stays at 16 digits up to the last i, an even count as this symbology needs. It has no check
    // digit of its own here, so a scan line that leaves a skewed symbol early could pass for a
    // shorter number.
    const std::string digits = std::to_string(1234567890123456 + i * 713942685071329);
    const ModuleRows rows = EncodeSymbol(Zint::kInterleaved2of5, digits);
    for (const double degrees : {-3, 3, 177}) {
      EXPECT_THAT(Read("_DoBarcodeDetection_7", rows, {.degrees = degrees}), ElementsAre(digits)) << degrees;
    }
  }
}

TEST(LinearEngine, RefusesATextOfMoreThan256Characters) {
  const std::string one = EncodeSymbol(Zint::kCode39, "A")[0];
  const auto repeated = [&](int count) {
    std::string modules = one.substr(0, 13);
    // At the encoder's ratio a Code 39 character takes 12 modules and a gap of one. Modules 0 to
    // 12 are thus the start, 13 to 25 the letter A, and the rest the stop.
    for (int i = 0; i < count; ++i) modules += one.substr(13, 13);
    return ModuleRows{modules + one.substr(26)};
  };
  EXPECT_THAT(Read("_DoBarcodeDetection_6", repeated(230), {.module = 2, .row_height = 40}),
              ElementsAre(std::string(230, 'A')));
  EXPECT_THAT(Read("_DoBarcodeDetection_6", repeated(257), {.module = 2, .row_height = 40}), IsEmpty());
}

TEST(LinearEngine, AnswersWithItsStatusTheLinesItScannedAndAStartItCouldNotRead) {
  EXPECT_EQ(CheckLinearEngineOptions({}), kLinearInvalidRequest);
  EXPECT_EQ(CheckLinearEngineOptions({.symbologies = 0x400}), kLinearInvalidRequest);
  EXPECT_EQ(CheckLinearEngineOptions({.symbologies = 0x1, .module_width = 1}), kLinearInvalidRequest);
  const LinearEngineOptions code39{.symbologies = LinearSymbologyFlag(BarcodeTypeIndex::kCode39)};
  EXPECT_EQ(CheckLinearEngineOptions(code39), kLinearOk);

  Tetragon bars;
  const Image page = InFormat(PageWith(EncodeSymbol(Zint::kCode39, "AB12"), {}, &bars), PixelFormat::kBitonal);
  LinearDecodeRequest request{.image = page, .flags = kScanRowsForward | kScanFromTop, .line_step = 3, .dpi = 300};
  const LinearSymbolBand read = DecodeLinearBarcodes(code39, request);
  ASSERT_EQ(read.symbols.size(), 1U);
  EXPECT_EQ(read.symbols[0].text, "AB12");
  EXPECT_GT(read.lines_scanned, 2);
  EXPECT_FALSE(read.partial);

  // The first lines lie above the bars.
  request.line_limit = 2;
  const LinearSymbolBand limited = DecodeLinearBarcodes(code39, request);
  EXPECT_TRUE(limited.symbols.empty());
  EXPECT_EQ(limited.lines_scanned, 2);
  EXPECT_FALSE(limited.partial);

  // Without the check character that is asked for, the start is seen on every line and nothing is read.
  request.line_limit = 0;
  request.flags |= kScanRequireCheck;
  const LinearSymbolBand unread = DecodeLinearBarcodes(code39, request);
  EXPECT_TRUE(unread.symbols.empty());
  // An ASSERT, because the lines below dereference the optional.
  ASSERT_TRUE(unread.partial);
  EXPECT_EQ(unread.partial->symbologies, code39.symbologies);
  EXPECT_FALSE(unread.partial->reversed);
  EXPECT_NEAR(unread.partial->column, bars.top_left.x, 2);
  EXPECT_GT(unread.partial->row, bars.top_left.y);
  EXPECT_LT(unread.partial->row, bars.bottom_left.y);

  // One pass looks only near the strip's left edge, and from the middle; there it reports the first start it sees.
  const ModuleRows rows = EncodeSymbol(Zint::kCode39, "AB12");
  Image near_edge = BlankPage({Count(rows[0]) * 3 + 100, 250});
  DrawSymbol(near_edge, rows, {.centre = {Count(rows[0]) * 1.5 + 50, 125}});
  const Image bitonal = InFormat(near_edge, PixelFormat::kBitonal);
  request.image = bitonal;
  // The flags are replaced and not added to, which drops kScanFromTop. The page is 250 rows high
  // with the symbol on its middle, so the one pass reports row 125.
  request.flags = kScanRowsForward | kScanRequireCheck | kScanOnePass;
  const LinearSymbolBand once = DecodeLinearBarcodes(code39, request);
  ASSERT_TRUE(once.partial);
  EXPECT_EQ(once.partial->row, 125);

  request.line_step = 0;
  EXPECT_EQ(DecodeLinearBarcodes(code39, request).status, kLinearInvalidRequest);
}

// A column searched closely ends 50 samples, on every second row, after its last candidate; a mark too short for a bar
// is a candidate all the same.
TEST(LinearEngine, LooksOnDownAColumnForFiftySamplesBeyondEachCandidate) {
  const LinearEngineOptions code39{.symbologies = LinearSymbologyFlag(BarcodeTypeIndex::kCode39)};
  const ModuleRows rows = EncodeSymbol(Zint::kCode39, "AB12");
  const int first_bar = 140;
  struct Case {
    std::optional<int> mark;  // its top row
    bool read;
  };
  // Fifty samples on every second row cover 100 rows, and the bars begin at row 140. A mark at
  // rows 60 to 65 carries the search to about row 165, into the bars; one at rows 20 to 25 carries
  // it to about 125, which is too short, as is the empty column.
  for (const auto [mark, read] : {Case{60, true}, Case{std::nullopt, false}, Case{20, false}}) {
    Image page = BlankPage({300, first_bar + Count(rows[0]) * 3 + 100});
    DrawSymbol(page, rows, {.centre = {150, first_bar + Count(rows[0]) * 1.5}, .degrees = 90});
    // The mark spans columns 140 to 159, so the middle column, 150, which is the one scanned,
    // crosses it.
    if (mark) FillBox(page, {140, *mark, 159, *mark + 5}, {kSymbolInk, kSymbolInk, kSymbolInk});
    const Image bitonal = InFormat(page, PixelFormat::kBitonal);
    // A search down the columns takes the transposed image to scan, along with the page as it
    // stands.
    const Image transposed = RotateQuarterAndFlip(bitonal);
    // One pass scans the middle column only.
    const LinearDecodeRequest request{.image = transposed,
                                      .axis = Axis::kVertical,
                                      .page = bitonal,
                                      .flags = kScanColumnsForward | kScanOnePass,
                                      .dpi = 300};
    const LinearSymbolBand band = DecodeLinearBarcodes(code39, request);
    EXPECT_EQ(band.symbols.size(), read ? 1U : 0U) << (mark ? *mark : -1);
  }
}

TEST(LinearEngine, FindsNothingInPlainText) {
  const Image page = MakeTextPage({.width_inches = 6, .height_inches = 5}).image;
  EXPECT_THAT(ReadBarcodes("_DoBarcodeDetection_1,2,4,5,6,7,8,9,10,23", page), IsEmpty());
  EXPECT_THAT(ReadBarcodes("_DoBarcodeDetection_16", page), IsEmpty());
}

TEST(Postnet, ReadsEveryLengthInFourDirectionsSeveralToAPage) {
  const std::vector<std::string> codes = {"12345", "987650", "123456789", "55101923408"};
  // Tall bars of about 0.125 inch, 24 to 25 pixels at 200 dpi, as real codes have them; the rows move by fractions of
  // a pixel, which decide whether the outline meets the short bars.
  for (const auto& [module, row_height, dpi] : {std::tuple{6.8, 7.5, 300}, {4.0, 5.0, 200}, {4.0, 4.8, 200}})
    for (const int degrees : {0, 1, 90, 180, 270}) {
      Image page = BlankPage({1100, 1100}, dpi);
      std::vector<Tetragon> drawn;
      for (int i = 0; i < Count(codes); ++i) {
        // Short bars are two fifths of the tall ones.
        const ModuleRows halves = EncodeSymbol(Zint::kPostnet, codes[i]);
        const Point place{550.0 + 5 * i, 200.0 + 200 * i + 0.3 * i};
        // The first row of the pattern holds the tall bars alone and the second holds all bars.
        // Three copies of one above two of the other give tall bars of five rows, for example 5 x
        // 7.5 = 37.5 pixels or 0.125 inch at 300 dpi, and short ones of two.
        drawn.push_back(DrawSymbol(page, {halves[0], halves[0], halves[0], halves[1], halves[1]},
                                   {.centre = degrees % 180 == 90 ? Transposed(place) : place,
                                    .module = module,
                                    .row_height = row_height,
                                    .degrees = 1.0 * degrees}));
      }
      // Code 39 is requested as well and must not add a reading of its own.
      const auto barcodes = ReadBarcodes("_DoBarcodeDetection_16,6" + Setting("CBarcode.Step_Out_Dist.Int", 0), page);
      EXPECT_EQ(TextsOf(barcodes), codes) << degrees;
      // The smaller count keeps the index inside both lists when a code was missed or an extra one
      // was read.
      for (int i = 0; i < std::min(Count(barcodes), Count(drawn)); ++i) {
        EXPECT_EQ(barcodes[i].direction, degrees / 90 + 1);
        // The box holds the tall bars too, whichever way the code stands.
        Tetragon corners = drawn[i];
        for (int turn = 0; turn < degrees / 90; ++turn)
          corners = {corners.bottom_left, corners.top_left, corners.bottom_right, corners.top_right};
        EXPECT_LT(CornerError(barcodes[i].corners, corners), 4) << degrees << " " << codes[i];
      }
    }
}

}  // namespace
}  // namespace yelm::test
