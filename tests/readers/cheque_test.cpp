/*
 * Runs the cheque reader on drawn cheques that are scanned, skewed, turned and converted, and
 * compares text, outline and resolution with what was drawn. Many of the tests go through
 * ReadCheque, which hands a request record to the library and returns it as the result. The
 * ChequeMode tests send such images through the whole page call instead, and two tests call the
 * helpers for sizes and projections directly.
 */
#include <gtest/gtest.h>

#include "documents.h"
#include "imaging/turning/point_turns.h"
#include "imaging/turning/quarter_turns.h"
#include "readers/cheque_outline/cheque_sizes.h"
#include "readers/cheque_outline/side_search.h"
#include "support/environment.h"
#include "support/page_call.h"

namespace yelm {
namespace {

// The library writes its answer into the request, so the copy taken by value here becomes the
// result. Passing an earlier result as the request thus hands the line found then back to the
// reader. An unexpected status is reported, but the result is still returned.
ChequeResult ReadCheque(ImageView page, ChequeResult request = {.ReadCharacters = 1}, int status = 0) {
  test::InitLibrary();
  EXPECT_EQ(YELM_GetCheckInfo(AliasRecord(page), &request), status);
  return request;
}

// Converts to colour before scanning, because the outline can be measured only in colour. Tests
// that want another format convert the finished scan.
test::Scan Scanned(ImageView cheque, double skew, int border = 60) {
  return test::ScanPage(test::InFormat(cheque, PixelFormat::kBgr), {.skew_degrees = skew, .border = border});
}

TEST(Cheque, ReadsTheLineInEveryFormatAndTurn) {
  const struct {
    PixelFormat format;
    Turn turn;
    double skew;
    int orientation;
  } kCases[] = {{PixelFormat::kBgrx, Turn::kNone, 4, 1},
                {PixelFormat::kBitonal, Turn::kQuarter, 0, 4},
                {PixelFormat::kGray, Turn::kHalf, -3, 2},
                {PixelFormat::kBgr, Turn::kThreeQuarters, 1, 3}};
  for (const auto& [format, turn, skew, orientation] : kCases) {
    const Image page = RotateImageQuarterTurns(test::InFormat(Scanned(test::MakeCheque(), skew).image, format), turn);
    const ChequeResult result = ReadCheque(page);
    EXPECT_EQ(result.MicrText, test::kChequeLine);
    EXPECT_EQ(result.MicrLineValid, 1);
    EXPECT_EQ(result.LineOrientation, orientation);
    EXPECT_NEAR(result.EstimatedDpi, 300, 15);
    EXPECT_EQ(ReadCheque(page, result).MicrText, test::kChequeLine) << "around the line found before";
  }
}

TEST(Cheque, AWrongRoutingNumberIsReportedAsItStands) {
  // The routing digits, weighted 3, 7, 1 in turn, must sum to a multiple of 10. The usual
  // 122105278 gives 90; a 3 in place of its third 2 gives 93. The line is then invalid, but its
  // text must come back unaltered.
  const std::string line = "C122105378C 672430106P";
  const ChequeResult result = ReadCheque(test::MakeCheque(line));
  EXPECT_EQ(result.MicrText, line);
  EXPECT_EQ(result.MicrLineValid, 0);
}

TEST(Cheque, FindsNoLineInProse) {
  const ChequeResult result =
      ReadCheque(test::MakeTextPage({.height_inches = 4}).image, {.SearchBothDirections = 1, .ReadCharacters = 1});
  EXPECT_EQ(result.LineFound, 0);
  EXPECT_STREQ(result.MicrText, "");
}

TEST(Cheque, MeasuresTheOutlineWithAndWithoutALine) {
  const struct {
    std::string line;
    Turn turn;
    double skew;
    int border;  // 0: the cheque fills the image, as a cropping scanner delivers it
  } kCases[] = {{test::kChequeLine, Turn::kNone, 0, 60},     {test::kChequeLine, Turn::kHalf, 3, 60},
                {test::kChequeLine, Turn::kQuarter, -5, 60}, {"", Turn::kThreeQuarters, 2, 60},
                {test::kChequeLine, Turn::kNone, 0, 0},      {test::kChequeLine, Turn::kHalf, 0, 0}};
  for (const auto& [line, turn, skew, border] : kCases) {
    const test::Scan scan = Scanned(test::MakeCheque(line), skew, border);
    const ChequeResult result = ReadCheque(RotateImageQuarterTurns(scan.image, turn), {.MeasureOutline = 1});
    // The scan's corners are known before the turn, so they go through the same turn as the image
    // to be comparable.
    EXPECT_LT(test::CornerError(result.ChequeCorners, MapTetragonQuarterTurn(scan.corners, turn, scan.image.size())),
              15)
        << skew;
    // Height comes first: 825 by 1800 pixels at 300 dpi are 2.75 by 6 inches.
    EXPECT_EQ((ChequeSize{result.ChequeHeightInches, result.ChequeWidthInches}), (ChequeSize{2.75, 6})) << skew;
    // The estimate comes from the code line, so without one it stays 0 although the outline was
    // measured.
    EXPECT_NEAR(result.EstimatedDpi, line.empty() ? 0 : 300, 4);
  }
  // The outline is found by colour alone; the line is read first all the same.
  for (const PixelFormat format : {PixelFormat::kGray, PixelFormat::kBitonal}) {
    // The request does not ask for characters, yet the text is expected beside the error:
    // measuring the outline brings the reading of the line with it, and the failure afterwards
    // must not discard what was read.
    const ChequeResult result =
        ReadCheque(test::InFormat(test::MakeCheque(), format), {.MeasureOutline = 1}, YELM_ERROR_PIXEL_FORMAT);
    EXPECT_EQ(result.MicrText, test::kChequeLine);
    EXPECT_EQ(result.LineFound, 1);
    EXPECT_EQ(result.ChequeCorners.bottom_right.x, 0);
  }
}

TEST(Cheque, SurvivesAnyImageAndRequest) {
  test::InitLibrary();
  for (const Size size : {Size{1, 1}, Size{3, 900}, Size{500, 2}, Size{120, 90}}) {
    for (const double wild : {0.0, -1e300, 1e9, std::nan("")}) {
      // Claims a line found earlier whose end may be enormous or not a number; the reader must
      // withdraw the claim.
      ChequeResult request{.MeasureOutline = 1, .LineFound = 1, .LineEnd = {wild, 7}, .ChequeWidthInches = wild};
      const Image page = test::RandomImage(size, PixelFormat::kBgr);
      // Called without ReadCheque, which would insist on one status; here the status is left open.
      YELM_GetCheckInfo(AliasRecord(page), &request);
      EXPECT_EQ(request.LineFound, 0);
    }
  }
}

TEST(Cheque, SizeHintsNarrowTheChoice) {
  EXPECT_EQ(SnappedToNominal({2.7, 8.45}), (ChequeSize{2.75, 8.5}));
  // A zero stands for an unknown side. Two known sides are kept as they are, a height of 3 alone
  // leaves two widths, and a width of 5 alone leaves seven candidates.
  EXPECT_EQ(SelectChequeAspectRatios({3.2, 7}), (Vector<ChequeSize>{{3.2, 7}}));
  EXPECT_EQ(SelectChequeAspectRatios({3, 0}), (Vector<ChequeSize>{{3, 7.25}, {3, 8.25}}));
  EXPECT_EQ(SelectChequeAspectRatios({0, 5}).size(), 7U);
}

TEST(Cheque, ProjectionsPeakAtALine) {
  const Image edges = test::FromArt({"..#..", "..#..", ".....", "..#.."});
  const std::vector<Span> rows(4, {0, 5});
  // Column 2 holds three marks, and the votes come out as 3 at columns 2 and 3 alike.
  EXPECT_EQ(*VoteSingleSlope(edges, rows, Axis::kVertical, 0, 0, {0, 5}), (Vector<int>{0, 0, 3, 3, 0}));
  // Squaring the run lengths favours unbroken strokes: the runs of 2 and 1 in column 2 give 4 + 1
  // = 5, where three marks in one run would give 9.
  EXPECT_EQ(ProjectRunSquaresVertical(edges, rows, 0, 0, {0, 4}), (Vector<int64_t>{0, 0, 5, 0}));
}

// Only a colour cheque is measured; a grey one is found as any page.
TEST(ChequeMode, ThePageCallCropsTheChequeAndReportsItsLine) {
  const test::Scan scan = Scanned(test::MakeCheque(), 3);
  const Image gray = test::InFormat(scan.image, PixelFormat::kGray);
  const test::Scan filling = Scanned(test::MakeCheque(), 0, 0);
  for (const auto& [mode, image] : {std::pair<std::string, ImageView>{"_ProcessCheckFront_", scan.image},
                                    {"_ProcessCheckFront_", filling.image},
                                    {"_DoRecognizeTextMICR_", scan.image},
                                    {"_ProcessCheckFront_ _DoRecognizeTextMICR_", gray}}) {
    const test::ProcessedPage page = test::ProcessPage(test::kStraighten + mode, image);
    ASSERT_EQ(page.status, 0) << mode;
    // The page must come back cropped to the cheque and straightened, so its size is that of
    // MakeCheque's page.
    EXPECT_NEAR(page.front.width(), 1800, 20) << mode;
    EXPECT_NEAR(page.front.height(), 825, 20) << mode;
    const nlohmann::json lines = page.Json()["Text Lines"]["Lines"];
    ASSERT_EQ(lines.size(), 1U) << mode;
    EXPECT_EQ(lines[0]["OCR Data"], test::kChequeLine) << mode;
    // Positions count from the cropped page's corner, so they match the 100 and 734 at which
    // MakeCheque starts the code line.
    EXPECT_NEAR(lines[0]["TLx"].get<double>(), 100, 15) << mode;
    EXPECT_NEAR(lines[0]["TLy"].get<double>(), 734, 15) << mode;
  }
}

// A cheque scanner crops close to the cheque, so its code line may end a row or two above the image's edge, and a
// turned cheque has it at the top.
TEST(ChequeMode, ReadsACodeLineThatEndsByTheImagesEdge) {
  constexpr Bgr kPaper = {230, 230, 230};  // of the made-up cheque, so that a turned one fills its image
  const struct {
    double skew;
    PixelFormat format;
  } kScans[] = {{0, PixelFormat::kGray}, {0, PixelFormat::kBgr}, {0.3, PixelFormat::kGray}, {-0.3, PixelFormat::kBgr}};
  for (const auto& [skew, format] : kScans) {
    const test::Scan scan = test::ScanPage(test::InFormat(test::MakeCheque(), format),
                                           {.skew_degrees = skew, .border = 0, .backing = kPaper, .noise = 1});
    const Rect bounds = scan.image.bounds();
    // Climbs from the bottom edge to the lowest row with dark pixels. That row belongs to the code
    // line, since MakeCheque draws nothing beneath it.
    int last_ink_row = bounds.bottom;
    while (test::CountDarkPixels(scan.image, {0, last_ink_row, bounds.right, last_ink_row}) == 0) --last_ink_row;
    // The largest cut keeps three rows below the ink, so the scan must have them.
    ASSERT_LE(last_ink_row + 3, bounds.bottom);
    for (const int rows_below : {1, 2, 3}) {
      // Each cut starts from a fresh copy, as cropping in place would otherwise eat into the scan
      // for the next one.
      Image cut = CopyImageRecord(scan.image);
      cut.CropInPlace({0, 0, bounds.right, last_ink_row + rows_below});
      for (const Turn turn : {Turn::kNone, Turn::kHalf}) {
        const Image cheque = RotateImageQuarterTurns(cut, turn);
        const std::string read = ReadCheque(cheque).MicrText;
        EXPECT_EQ(read, test::kChequeLine) << skew << " " << rows_below;
        const test::ProcessedPage page = test::ProcessPage("_ProcessCheckFront_ _DoRecognizeTextMICR_", cheque);
        ASSERT_EQ(page.status, 0);
        const nlohmann::json lines = page.Json()["Text Lines"]["Lines"];
        ASSERT_EQ(lines.size(), 1U) << skew << " " << rows_below;
        // Compared with the direct call's text, not the drawn line, so this fails only when the
        // two ways of reading disagree.
        EXPECT_EQ(lines[0]["OCR Data"], read) << skew << " " << rows_below << " " << static_cast<int>(turn);
      }
    }
  }
}

}  // namespace
}  // namespace yelm
