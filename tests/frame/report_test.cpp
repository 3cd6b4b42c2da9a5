/*
 * Fills one report with values that are hard to write, then checks the JSON and text forms of it,
 * and the functions that read outlines and text lines back from them. FullReport and Written
 * supply the text for most of these tests, so a changed value there shows up in several
 * expectations. The last tests stand alone: joining text lines, barcode names and the preview
 * image.
 */
#include "frame/report/report.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "frame/preview_outline.h"
#include "frame/report/barcode_names.h"
#include "frame/report/report_formats.h"
#include "support/environment.h"
#include "support/pages.h"
#include "zones/braq/text_lines_json.h"

namespace yelm {
namespace {

using testing::HasSubstr;

// Twelve characters: quote, backslash, line break, control character and a byte above 127 all need
// care in JSON, and the brace could pass for the end of an object. The brace has index 10, which
// the second word in FullReport relies on.
constexpr const char* kAwkward = "a\"b\\c/\n\x01\xE9 }z";

// Everything that a report can hold, with the most awkward values.
Report FullReport(std::string_view format) {
  // 12000 fills a five-digit column, so neighbouring numbers run close together in the text
  // layouts.
  const Tetragon box = ToTetragon({2, 3, 40, 12000});
  FaceReport face{
      .images = {.input = {{50, 60}, 1, 8, {72, 72}}, .input_from_record = true},
      .detection = {.rect_dev_attempted = true, .crop = box},
      .health = HealthResults{.FoundHealthTarget = true, .AnalysisStatus = 7, .DataValidStatus = kHealthNoRollerData},
      .blank = true,
      .orientation_turns = 3,
      .barcodes = {{.text = "\"q\"\n", .corners = box}, {.text = String("\0\xFF", 2), .external = true}},
      .text_lines = {{.Label = kAwkward,
                      .Corners = box,
                      .Type = TextLineType::kHandPrint,
                      .FieldTemplate = kAwkward,
                      .NetworkIndex = 6,
                      .Text = kAwkward,
                      .Words = {{box, 0, 9}, {box, 10, 500}}}},
      .graphic_lines = {{{{NAN, 1}}, 2}},
      .graphic_lines_enabled = true,
      .timing = "one\ntwo\n"};
  // Values that default formatting could turn into exponents. With eight decimals, -123456.5 takes
  // exactly 16 characters.
  face.detection.sides.top = {1e-5, -0.5, -123456.5, 4};
  Report report{String(format), {true, true, true}, true, true, true, true, true, {face, face}};
  // Both faces start as copies; the changes from here on let a test tell the back from the front,
  // above all the corner at x = 1234.5, where the front has 2.
  report.faces[1].face = Face::kBack;
  report.faces[1].health = HealthResults{.FoundHealthTarget = true};
  report.faces[1].detection.crop.top_left.x = 1234.5;
  return report;
}

// Formats other than JSON go to the text writer. The buffer must begin as an empty string, because
// the writers add to the text already in it.
std::string Written(const Report& report) {
  char buffer[20000] = "";
  EXPECT_EQ((report.format == kJsonFormat ? WriteJsonMetadata : WriteTextMetadata)(report, std::span(buffer)), kOk);
  return buffer;
}

TEST(JsonReport, ParsesWhateverItHolds) {
  nlohmann::json side = nlohmann::json::parse(Written(FullReport(kJsonFormat)))["Front Side"];
  EXPECT_EQ(side["Barcodes"]["Barcode"][0]["Data"], "\"q\"\n");
  // The barcode holds the bytes 0 and 255, which cannot stand as text, so it appears in Base64:
  // "AP8=".
  EXPECT_EQ(side["Barcodes"]["Barcode"][1]["Data"], "AP8=");
  // The single byte E9 comes out as the Unicode character of the same number, since JSON text is
  // Unicode.
  EXPECT_EQ(side["Text Lines"]["Lines"][0]["Label"], "a\"b\\c/\n\x01\u00E9 }z");
  EXPECT_EQ(side["Health Analysis"]["Health Target"]["No Analysis"].size(), 3U);
  // Three quarter turns of 90 degrees.
  EXPECT_EQ(side["Auto Orientation"]["Image rotated counterclockwise by angle"], 270);
}

TEST(JsonReport, ItsTextLinesCanBeReadBack) {
  TextLineList list;
  const std::string json = Written(FullReport(kJsonFormat));
  const Result<size_t> end = ParseTextLinesJson(json, list);
  ASSERT_EQ(end.status(), kOk);
  // The returned position is just past the text lines, so a caller can go on reading from there.
  EXPECT_THAT(json.substr(*end), testing::StartsWith(",\n\t\"Graphic Lines\""));
  const TextLineRecord& line = list.Lines.at(0);
  EXPECT_EQ(line.Text, kAwkward);
  EXPECT_EQ(line.Label, kAwkward);
  EXPECT_EQ(line.Type, TextLineType::kHandPrint);
  EXPECT_EQ(line.NetworkIndex, 6);
  EXPECT_EQ(line.Corners, ToTetragon({2, 3, 40, 12000}));
  // The word starts at index 10 and claims to run to 500, far past the 12 characters; it is cut at
  // the end of the text.
  EXPECT_EQ(line.TextOf(line.Words.at(1)), "}z");
}

TEST(JsonReport, StopsAtThePieceThatDoesNotFit) {
  // "mine" and "{\n" take 6 of the 16 bytes, which leaves 9 and the closing zero. The next piece
  // is longer and is left out whole, not cut.
  char buffer[16] = "mine";
  EXPECT_EQ(WriteJsonMetadata(FullReport(kJsonFormat), buffer), kBufferTooSmall);
  EXPECT_STREQ(buffer, "mine{\n");
}

TEST(TextReport, LayoutsDifferInTheirTextLines) {
  EXPECT_THAT(Written(FullReport(kReportFormats[0])), HasSubstr("Front Find Text Start\nFront Find Text End\n"));
  EXPECT_THAT(Written(FullReport(kCornerRowFormats[0])),
              HasSubstr("Text Line:    0 - TL:    2    3  TR:   40    3  BL:    2 12000  BR:   40 12000\n"));
  const std::string labelled = Written(FullReport(kLabelledFormat));
  EXPECT_THAT(labelled, HasSubstr(" }z>   Type: HP  TL:    2"));
  EXPECT_THAT(labelled,
              HasSubstr("because  could not find all barcodes  image is too small  DPI =  72 is too small   Front"));
  EXPECT_THAT(labelled, HasSubstr("BarCodeData,1,0,UNKNOWN SYMBOLOGY CODE,2,4,AP8=\n"));
}

TEST(OutlineExports, ReadBothKindsOfReport) {
  test::InitLibrary();
  for (const auto& [format, key] : {std::pair{kJsonFormat, "\"Back Side\""}, {kLabelledFormat, "Side 2 tetragon"}}) {
    const std::string report = Written(FullReport(format));
    const std::string name(format);
    char list[1000] = "";
    // A key that is not in the report is no error for this function.
    EXPECT_EQ(YELM_CopyFoundCornersDataEx(name.c_str(), report.c_str(), "absent", "_X_", list), 0);
    EXPECT_EQ(YELM_CopyFoundCornersDataEx(name.c_str(), report.c_str(), key, "_X_", list), 0);
    // 1234.5 shows that the back was read. The corners come as top left, top right, bottom left,
    // bottom right.
    EXPECT_STREQ(list, "_X_ 1234.5000,    3.0000,   40.0000,    3.0000,    2.0000,12000.0000,   40.0000,12000.0000");
    EXPECT_EQ(YELM_CopyFoundTetragonSidesDataEx(name.c_str(), report.c_str(), key, "", list), 0);
    EXPECT_THAT(list, HasSubstr("      0.00001000,     -0.50000000,-123456.50000000,      4.00000000,"));
  }
  char list[300] = "";
  EXPECT_EQ(YELM_CopyFoundCornersData("TL: x, y none", "TL", "", list), YELM_ERROR_LABEL_NOT_FOUND);
}

TEST(TextLineJoin, KeepsTheBestReadingOfEachField) {
  const auto line = [](const char* label, const String& text, double score) {
    return TextLineRecord{.Label = label, .Text = text, .CharScores = Vector<double>(text.size(), score)};
  };
  // Lines are grouped by the label before "::". Of the DATE readings the empty one loses to 0.5,
  // and on the tie the earlier "good" stays. DATE_OF_BIRTH is a field of its own, and the plain
  // "DATE" has no "::", so it is kept apart despite its higher score.
  Vector<TextLineRecord> lines{line("DATE::1", "", 0), line("DATE_OF_BIRTH::1", "born", 0.9),
                               line("DATE::2", "good", 0.5), line("DATE", "plain", 1), line("DATE::3", "tie", 0.5)};
  JoinTextLinesByLabelPrefix(lines);
  std::string kept;
  for (const TextLineRecord& joined : lines) kept += joined.Label + "=" + joined.Text + " ";
  EXPECT_EQ(kept, "DATE=good DATE_OF_BIRTH=born DATE=plain ");
}

TEST(BarcodeNames, NumbersAndNamesMapBothWays) {
  for (int index = 0; index < kBarcodeTypeCount; ++index) {
    const auto type = static_cast<BarcodeTypeIndex>(index);
    // Goes from index to number to name and back; two types with the same number or name would
    // fail here.
    EXPECT_EQ(TypeIndexFromSymbologyNumber(SymbologyNumberFromName(SymbologyName(SymbologyNumberFromTypeIndex(type)))),
              type);
  }
}

TEST(PreviewOutline, EnlargesABitonalImageByWholePixels) {
  const Image image({40, 40}, PixelFormat::kBitonal, {}, kWhite);
  // The page reaches from -33 to 90 and from -30 to 80, both ends included, hence 124 by 111
  // pixels.
  const Result<Image> canvas = DrawPreviewOutline({.page = ToTetragon({-33, -30, 90, 80})}, image);
  ASSERT_EQ(canvas->size(), (Size{124, 111}));
  // The white image covers columns 33 to 72 and rows 30 to 69 of the canvas. The counted area
  // starts one column earlier, so its dark pixels are that one column of 40.
  EXPECT_EQ(test::CountDarkPixels(*canvas, {32, 30, 72, 69}), 40);
  // Converting a double outside the range of int is undefined in C++, so such corners have to be
  // refused while they are still doubles.
  for (const double far : {900000.0, -1e12, double(NAN), double(INFINITY)})
    EXPECT_EQ(DrawPreviewOutline({.page = {{far, 0}, {80, 0}, {0, 80}, {80, 80}}}, image).status(), kDegenerate) << far;
  EXPECT_EQ(DrawPreviewOutline({.page = ToTetragon({0, 0, 900000, 80})}, image).status(), kDegenerate);
}

}  // namespace
}  // namespace yelm
