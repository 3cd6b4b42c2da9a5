#include <gmock/gmock.h>

#include "barcode/linear_path.h"
#include "barcode/symbol_outline.h"
#include "barcode/symbols.h"
#include "imagefiles/image_file.h"
#include "imaging/geometry/measures.h"
#include "imaging/geometry/tetragon.h"
#include "imaging/turning/quarter_turns.h"
#include "support/page_call.h"
#include "support/pages.h"

namespace yelm::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

const std::string kCode39 = "_DoBarcodeDetection_6 ";

// The bars are 0.9 x 0.4 inch.
Image LabelPage() {
  Image page = BlankPage({600, 300});
  DrawSymbol(page, EncodeSymbol(Zint::kCode39, "LABEL"), {.centre = {300, 150}});
  return page;
}

TEST(BarcodeModule, ReadsEveryPixelFormatOnceAtAnyNumberOfThresholds) {
  const Image page = LabelPage();
  for (const PixelFormat format : {PixelFormat::kBitonal, PixelFormat::kGray, PixelFormat::kBgr}) {
    for (const std::string& setting :
         {Setting("CBarcode.Num_Thresholds.Int", 3), Setting("CBarcode.Sharpen_Enable.Bool", 1)}) {
      const auto barcodes = ReadBarcodes(kCode39 + setting, InFormat(page, format));
      ASSERT_THAT(TextsOf(barcodes), ElementsAre("LABEL"));
      EXPECT_LT(CornerError(barcodes[0].corners, ToTetragon({160, 85, 439, 214})), 2);
    }
  }
}

TEST(BarcodeModule, ReportsOnlyWhatIsWithinTheLimitsOfItsType) {
  const Image page = LabelPage();
  const auto read = [&](const std::string& key, const std::string& value) {
    return ReadBarcodes(kCode39 + Setting("CBarcode.BC_3of9_" + key, value), page).size();
  };
  EXPECT_EQ(read("MaxWidth.Double", "1.0"), 1U);
  EXPECT_EQ(read("MaxWidth.Double", "0.8"), 0U);
  EXPECT_EQ(read("MinHeight.Double", "0.3"), 1U);
  EXPECT_EQ(read("MinHeight.Double", "0.5"), 0U);
  EXPECT_EQ(read("MinLength.Int", "5"), 1U);
  EXPECT_EQ(read("MaxLength.Int", "4"), 0U);
  // The least width doubles as the width of a module.
  EXPECT_EQ(read("MinWidth.Double", "0.0101"), 1U);
  EXPECT_EQ(read("MinWidth.Double", "0.5"), 0U);
}

TEST(BarcodeModule, ARefusedConfigurationFailsOnlyItsOwnPage) {
  const Image page = LabelPage();
  EXPECT_EQ(ProcessPage(kAsIs + "_DoBarcodeDetection_6,102", page).status, YELM_ERROR_INVALID_PARAMETER);
  EXPECT_EQ(ProcessPage(kAsIs + kCode39 + Setting("CBarcode.BC_3of9_MinWidth.Double", "0.004"), page).status,
            YELM_ERROR_INVALID_PARAMETER);
  EXPECT_THAT(TextsOf(ReadBarcodes(kCode39, page)), ElementsAre("LABEL"));
}

TEST(BarcodeModule, ALongerReadingTakesThePlaceOfTheCallersBarcode) {
  BarcodeSettings settings;
  settings.types[0] = {.enabled = true, .max_width = 9, .max_height = 9, .max_length = 9};
  const Image page = LabelPage();
  for (const auto& [given, kept] : {std::pair("LAB", "LABEL"), std::pair("OTHER", "OTHER")}) {
    BarcodeResults barcodes = {{.accepted = true,
                                .text = given,
                                .corners = ToTetragon({150, 80, 450, 220}),
                                .centre = {300, 150},
                                .external = true}};
    ASSERT_TRUE(ReadBarcodesWithLinearEngine(settings, page, ImageCorners(page.size()), barcodes).ok());
    ASSERT_EQ(barcodes.size(), 1U);
    EXPECT_EQ(barcodes[0].text, kept);
    EXPECT_TRUE(barcodes[0].accepted && barcodes[0].external);
  }
}

// The caller read only the left part of the symbol, so the centre of the whole reading lies outside the caller's
// outline, and only the caller's centre tells that both are one symbol.
TEST(BarcodeModule, AReadingOfTheWholeSymbolReplacesTheCallersPartOfIt) {
  const std::string given = "_ExternalBarcodeFront_160,85,260,85,160,214,260,214,0,1,3,LAB ";
  const auto barcodes = ReadBarcodes(given + kCode39, LabelPage());
  ASSERT_THAT(TextsOf(barcodes), ElementsAre("LABEL"));
  EXPECT_EQ(barcodes[0].type, "CODE39_EXT");
}

TEST(BarcodeModule, SurvivesExtremeSettings) {
  const Image page = InFormat(LabelPage(), PixelFormat::kBitonal);
  for (const std::string key :
       {"BarPerPageMax", "BarPerLineMax", "BarQuality", "BarQualifiers", "Step_Out_Dist", "Num_Bars_To_Check",
        "Min_Mid_Dist", "Search_Dist", "Min_Rect_Conf", "Min_Rect_Support", "Bar_Tube", "PatchStep", "PatchMinCount",
        "PatchWidthMargin", "PatchDeadZone", "BC_3of9_MinLength"}) {
    for (const int value : {0, -1, 1'000'000, INT_MAX}) {
      EXPECT_THAT(
          ProcessPage(kAsIs + "_DoBarcodeDetection_6,10 " + Setting("CBarcode." + key + ".Int", value), page).status,
          testing::AnyOf(0, YELM_ERROR_INVALID_PARAMETER))
          << key;
    }
  }
}

// A photographed Code 39 whose bars lean against its axis, so that no rectangle fits it well: the points that the
// first fit rejects hold a bar trace that ended where it began, and a fit through it alone must not frame the symbol.
TEST(BarcodeModule, AnOutlineAlwaysHasTheSymbolsHeight) {
  const Result<LoadedImage> photo = ReadImageFile(YELM_TEST_FILES "/sheared_code39.jpg");
  ASSERT_TRUE(photo.ok());
  const auto barcodes = ReadBarcodes(kCode39, photo->image);
  ASSERT_THAT(TextsOf(barcodes), ElementsAre("CODE39TEST"));
  const Tetragon& corners = barcodes[0].corners;
  // The bars are about 155 pixels high.
  EXPECT_GT(ComputePointDistance(corners.top_left, corners.bottom_left), 120);
  EXPECT_GT(ComputePointDistance(corners.top_right, corners.bottom_right), 120);
}

// The rightmost column of the outline of a find read from left to right, from an anchor just before the bars at 40.
std::optional<double> RightEndOfOutline(const Image& page, BarcodeTypeIndex type) {
  LinearFinds finds = {{.type = type, .text = "X", .anchor = {36, 40}, .direction = BarcodeOrientation::kLeftToRight}};
  RefineBarcodeCorners({}, InFormat(page, PixelFormat::kBitonal), finds);
  if (!finds[0].outline) return std::nullopt;
  const Tetragon& outline = *finds[0].outline;
  return std::max({outline.top_left.x, outline.top_right.x, outline.bottom_left.x, outline.bottom_right.x});
}

// The symbol ends at the first white of more than twice the widest element among the bars counted first, the first
// bar left out: a wide first bar does not widen the quiet zone, a wide fifth bar does, and a smudge beyond the counted
// bars does not.
TEST(BarcodeOutline, EndsAtWhiteOfMoreThanTwiceTheWidestCountedElement) {
  struct Case {
    int first_bar;  // pixels; every other bar and gap is 3
    int fifth_bar;
    int twelfth_bar;  // beyond the eight counted
    int gap;          // before the last three bars
    bool ends_there;
  };
  for (const auto [first_bar, fifth_bar, twelfth_bar, gap, ends_there] :
       {Case{9, 3, 3, 7, true}, Case{3, 3, 3, 7, true}, Case{3, 3, 3, 6, false}, Case{3, 6, 3, 9, false},
        Case{3, 3, 9, 7, true}}) {
    SCOPED_TRACE(testing::Message() << first_bar << " " << fifth_bar << " " << twelfth_bar << " " << gap);
    Image page = BlankPage({300, 100});
    int x = 40;
    const auto bar = [&](int width, int space) {
      FillBox(page, {x, 20, x + width - 1, 79}, {});
      x += width + space;
    };
    bar(first_bar, 3);
    for (int i = 1; i < 15; ++i) bar(i == 4 ? fifth_bar : i == 11 ? twelfth_bar : 3, 3);
    bar(3, gap);
    const int gap_start = x - gap - 1;
    for (int i = 0; i < 3; ++i) bar(3, 3);
    const int symbol_end = ends_there ? gap_start : x - 3 - 1;
    const std::optional<double> right = RightEndOfOutline(page, BarcodeTypeIndex::kCode39);
    ASSERT_TRUE(right);
    EXPECT_NEAR(*right, symbol_end, 1.5);
  }
}

// Two thick bars are wider than a patch code's dead zone, so a mark beyond that zone stays outside the outline.
TEST(BarcodeOutline, StopsAtAPatchCodesDeadZone) {
  Image page = BlankPage({300, 100}, 100);
  int x = 40;
  for (const int width : {20, 20, 8, 8}) {
    FillBox(page, {x, 20, x + width - 1, 79}, {});
    x += width + 8;
  }
  const int symbol_end = x - 8 - 1;
  FillBox(page, {symbol_end + 26, 20, symbol_end + 45, 79}, {});
  const std::optional<double> right = RightEndOfOutline(page, BarcodeTypeIndex::kPatchCode2);
  ASSERT_TRUE(right);
  EXPECT_NEAR(*right, symbol_end, 1.5);
}

// Some of these symbols open with digits that put their wide elements into bars; the others count no element wider than
// two modules before a space of four, twice an element of two. Neither ends the outline inside the bars.
TEST(BarcodeOutline, FramesEveryEanAndUpcFromItsFirstBarToItsLast) {
  const struct {
    Zint symbology;
    std::string encoded;
    std::string number;  // in the operations string
  } symbols[] = {{Zint::kEan, "761124896344", "3"}, {Zint::kEan, "011133333333", "3"}, {Zint::kEan, "3333351", "2"},
                 {Zint::kEan, "1112333", "2"},      {Zint::kUpcA, "28194203611", "4"}, {Zint::kUpcE, "567696", "5"}};
  for (const auto& [symbology, encoded, number] : symbols) {
    const ModuleRows rows = EncodeSymbol(symbology, encoded);
    for (const double module : {3.0, 5.0}) {
      for (int quarters = 0; quarters < 4; ++quarters) {
        SCOPED_TRACE(testing::Message() << encoded << " with modules of " << module << " at " << 90 * quarters);
        const double length = Count(rows[0]) * module;
        Image page = BlankPage({static_cast<int>(length) + 400, static_cast<int>(length) + 400}, 200);
        const Point centre{page.width() / 2.0, page.height() / 2.0};
        const Tetragon drawn = DrawSymbol(page, rows, {.centre = centre, .module = module, .degrees = 90.0 * quarters});
        const auto barcodes =
            ReadBarcodes("_DoBarcodeDetection_" + number + " " + Setting("CBarcode.Step_Out_Dist.Int", 0), page);
        ASSERT_EQ(barcodes.size(), 1U);
        // Where the outline begins and ends along the bars' axis, from the drawn symbol's first bar.
        const Point along = (drawn.top_right - drawn.top_left) * (1 / length);
        double from = INFINITY;
        double to = -INFINITY;
        for (const Corner corner : kCorners) {
          const Point offset = barcodes[0].corners.*corner - drawn.top_left;
          from = std::min(from, offset.x * along.x + offset.y * along.y);
          to = std::max(to, offset.x * along.x + offset.y * along.y);
        }
        EXPECT_NEAR(from, 0, 2 * module);
        EXPECT_NEAR(to, length, 2 * module);
      }
    }
  }
}

// At 100 dpi, with the bars `distance` pixels from the left edge.
Image PatchPage(const std::string& bars, int distance, int length = 200) {
  Image page = BlankPage({900, 900}, 100);
  for (const char bar : bars) {
    const int width = bar == 'T' ? 20 : 8;
    FillBox(page, {distance, 400, distance + width - 1, 400 + length - 1}, {});
    distance += width + 8;
  }
  return page;
}

TEST(PatchCodes, AreReadFromTheNearestEdgeInwards) {
  const std::pair<std::string, std::string> patches[] = {{"TTtt", "1"}, {"TttT", "2"}, {"TtTt", "3"},
                                                         {"tTTt", "4"}, {"tTtT", "T"}, {"ttTT", "6"}};
  // Along the bars, for the left, bottom, right and top edge.
  const int directions[] = {2, 3, 4, 1};
  for (const auto& [bars, name] : patches) {
    for (int quarters = 0; quarters < 4; ++quarters) {
      const std::string engine = Setting("CBarcode.ZarvoEngine.Bool", quarters % 2);
      const auto barcodes = ReadBarcodes("_DoBarcodeDetection_10 " + engine,
                                         RotateImageQuarterTurns(PatchPage(bars, 50), TurnOf(quarters)));
      ASSERT_THAT(TextsOf(barcodes), ElementsAre("PatchCode" + name)) << quarters;
      EXPECT_EQ(barcodes[0].type, "PATCH" + name);
      EXPECT_EQ(barcodes[0].direction, directions[quarters]);
      if (quarters == 0) {
        EXPECT_LT(CornerError(barcodes[0].corners, ToTetragon({45, 395, 134, 604})), 2);
      }
    }
  }
}

TEST(PatchCodes, MustBeLongEnoughNearAnEdgeAndHalfThin) {
  const auto read = [](const Image& page) { return ReadBarcodes("_DoBarcodeDetection_10", page); };
  EXPECT_EQ(read(PatchPage("TTtt", 50, 48)).size(), 1U);
  EXPECT_THAT(read(PatchPage("TTtt", 50, 40)), IsEmpty());
  EXPECT_THAT(read(PatchPage("TTtt", 410)), IsEmpty());
  EXPECT_THAT(read(PatchPage("TTTt", 50)), IsEmpty());
}

}  // namespace
}  // namespace yelm::test
