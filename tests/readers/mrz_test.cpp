#include <gtest/gtest.h>

#include <cmath>

#include "documents.h"
#include "imaging/scaling/scaling.h"
#include "imaging/turning/quarter_turns.h"
#include "readers/mrz/mrz_reader.h"
#include "support/environment.h"

namespace yelm {
namespace {

constexpr MrzResult kReadAll{.DetectOrientation = 1, .FitLineBands = 1, .ReadCharacters = 1};

MrzResult ReadZone(ImageView page, MrzResult request = kReadAll, int status = 0) {
  test::InitLibrary();
  EXPECT_EQ(YELM_GetMRZInfo(AliasRecord(page), &request), status);
  return request;
}

std::vector<std::string> TextsOf(const MrzResult& result) {
  std::vector<std::string> texts;
  for (int i = 0; i < result.LineCount; ++i) texts.emplace_back(result.Lines[i].Text);
  return texts;
}

TEST(Mrz, ReadsInEveryFormatAndTurn) {
  const struct {
    const std::vector<std::string>& zone;
    PixelFormat format;
    Turn turn;
    double skew;
    int orientation;
  } kCases[] = {{test::kPassportZone, PixelFormat::kBgrx, Turn::kNone, 4, 1},
                {test::kPassportZone, PixelFormat::kBitonal, Turn::kQuarter, -2, 4},
                {test::kCardZone, PixelFormat::kGray, Turn::kHalf, 0, 2},
                {test::kCardZone, PixelFormat::kBgr, Turn::kThreeQuarters, 3, 3}};
  for (const auto& [zone, format, turn, skew, orientation] : kCases) {
    const test::Scan scan = test::ScanPage(test::MakeIdentityDocument(zone), {.skew_degrees = skew});
    const MrzResult result = ReadZone(RotateImageQuarterTurns(test::InFormat(scan.image, format), turn));
    EXPECT_EQ(TextsOf(result), zone);
    EXPECT_EQ(result.Orientation, orientation);
    EXPECT_NEAR(result.EstimatedDpi, 280, 50);
    EXPECT_EQ(result.Done, 1);
  }
}

// The filler "<" is a little thinner across the line than the other characters; the band must still hold the
// characters after a run of them.
TEST(Mrz, ReadsTheCharactersAfterTheFillers) {
  const std::vector<std::string> kZones[] = {
      {"P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<", "L898902C36UTO7408122F1204159ZE184226B<<<<<10"},
      {"P<UTOHOLMBERG<<PAVEL<<<<<<<<<<<<<<<<<<<<<<<<", "K52064017UTO8305126M2911304<<<<<<<<<<<<<<<18"}};
  const struct {
    int zone;
    PixelFormat format;
    double skew;
  } kCases[] = {{0, PixelFormat::kGray, 0},    {0, PixelFormat::kGray, -4},    {0, PixelFormat::kGray, 1.5},
                {0, PixelFormat::kBgr, 0},     {0, PixelFormat::kBgr, -4},     {0, PixelFormat::kBgr, 1.5},
                {0, PixelFormat::kBitonal, 0}, {0, PixelFormat::kBitonal, -4}, {0, PixelFormat::kBitonal, 1.5},
                {1, PixelFormat::kGray, -4},   {1, PixelFormat::kBgr, 2.5},    {1, PixelFormat::kBitonal, 6}};
  for (const auto& [zone, format, skew] : kCases) {
    const test::Scan scan = test::ScanPage(test::MakeIdentityDocument(kZones[zone]), {.skew_degrees = skew});
    EXPECT_EQ(TextsOf(ReadZone(test::InFormat(scan.image, format))), kZones[zone])
        << zone << " " << static_cast<int>(format) << " " << skew;
  }
}

// Wherever the glyphs stand, the run of fillers must not take the band's edges away from the characters after it.
TEST(Mrz, ReadsTheLastCharactersAfterTheFillersAtEveryAngle) {
  const std::vector<std::string> kZones[] = {
      {"P<UTOHOLMBERG<<PAVEL<<<<<<<<<<<<<<<<<<<<<<<<", "K52064017UTO8305126M2911304<<<<<<<<<<<<<<<18"},
      {"I<UTOD231458907<<<<<<<<<<<<<12", "7408122F1204159UTO<<<<<<<<<<<4", "ERIKSSON<<ANNA<MARIA<<<<<<<<<<"}};
  constexpr PixelFormat kFormats[] = {PixelFormat::kGray, PixelFormat::kBgr, PixelFormat::kBitonal};
  const auto endings = [](const std::vector<std::string>& lines) {
    std::vector<std::string> ends;
    for (const std::string& line : lines) ends.push_back(line.substr(line.size() - std::min<size_t>(3, line.size())));
    return ends;
  };
  for (const int dpi : {300, 400}) {
    // Zones and formats take turns, so that each meets every resolution and both signs of the skew.
    for (int step = 0; step <= 28; ++step) {
      const double skew = -6 + step / 2.0;
      const std::vector<std::string>& zone = kZones[(step + dpi / 100) % 2];
      const PixelFormat format = kFormats[step % 3];
      const test::Scan scan = test::ScanPage(test::MakeIdentityDocument(zone, dpi), {.skew_degrees = skew});
      EXPECT_EQ(endings(TextsOf(ReadZone(test::InFormat(scan.image, format)))), endings(zone))
          << zone[0] << " " << dpi << " dpi " << static_cast<int>(format) << " " << skew;
    }
  }
}

// A scanner may crop so close that the zone's last line ends a row or two above the image's edge, and a turned page
// has it at the top. The band then reaches past the image; there it must look like the paper, since a white step on
// tinted or grey paper binarises as ink along the characters.
TEST(Mrz, ReadsAZoneThatEndsByTheImagesEdgeOnTintedPaper) {
  const struct {
    int dpi;
    Bgr paper;  // none: the grey document as it is
  } kDocuments[] = {{200, {}}, {200, {250, 235, 215}}, {250, {}}, {250, {215, 195, 165}}};
  for (const auto& [dpi, paper] : kDocuments) {
    const Image document = test::MakeIdentityDocument(test::kPassportZone, dpi);
    const bool tinted = paper != Bgr{};
    const Bgr backing = tinted ? paper : Bgr{225, 225, 225};
    const test::Scan scan = test::ScanPage(tinted ? test::Tinted(document, 225, paper) : CopyImageRecord(document),
                                           {.border = 0, .backing = backing, .noise = 3});
    const Rect bounds = scan.image.bounds();
    int last_ink_row = bounds.bottom;
    while (test::CountDarkPixels(scan.image, {0, last_ink_row, bounds.right, last_ink_row}) == 0) --last_ink_row;
    for (const int rows_below : {0, 1, 2, 3}) {
      Image cut = CopyImageRecord(scan.image);
      cut.CropInPlace({0, 0, bounds.right, last_ink_row + rows_below});
      for (const Turn turn : {Turn::kNone, Turn::kHalf}) {
        EXPECT_EQ(TextsOf(ReadZone(RotateImageQuarterTurns(cut, turn))), test::kPassportZone)
            << dpi << " dpi, paper " << int{backing[0]} << " " << int{backing[1]} << " " << int{backing[2]} << ", "
            << rows_below << " rows below, turn " << static_cast<int>(turn);
      }
    }
  }
}

// The rightmost dark pixel of the zone, which lies in the page's lower third.
int ZoneInkRight(ImageView page) {
  int right = 0;
  for (int y = page.height() * 2 / 3; y < page.height(); ++y) {
    for (int x = right; x < page.width(); ++x) {
      if (page.row(y)[x] < 128) right = x;
    }
  }
  return right;
}

// The document's edge stands `pitches` past the zone's last character on a backing of `backing`, darker or lighter
// than the card's 225. The same card reaching twelve pitches past it is the reference: the edge must add no character
// and change none.
TEST(Mrz, LeavesADocumentsEdgeJustPastTheZoneOut) {
  const std::vector<std::string> kZones[] = {
      {"I<UTOA12B34C56D78E90F12G34H567", "0001016M3001019UTO<<<<<<<<<<<0", "OKONKWO<<CHIDI<EMEKA<<<<<<<<<<"},
      test::kPassportZone};
  const struct {
    int dpi;
    uint8_t backing;
    double pitches;
    double skew;
    PixelFormat format;
  } kCases[] = {{200, 15, 1.5, -5, PixelFormat::kGray},   {200, 250, 2.25, 3, PixelFormat::kBgr},
                {200, 60, 3, 6, PixelFormat::kBitonal},   {250, 15, 1.5, -4, PixelFormat::kGray},
                {250, 60, 1.5, 5, PixelFormat::kBgr},     {250, 120, 1.5, 4, PixelFormat::kGray},
                {250, 250, 1.5, 0, PixelFormat::kGray},   {250, 15, 2.25, -6, PixelFormat::kBgr},
                {250, 60, 3, 8, PixelFormat::kBitonal},   {300, 15, 1.5, 4, PixelFormat::kBgr},
                {300, 250, 2.25, -3, PixelFormat::kGray}, {300, 60, 3, 1, PixelFormat::kBitonal}};
  const auto lengths = [](const std::vector<std::string>& lines) {
    std::vector<size_t> sizes;
    for (const std::string& line : lines) sizes.push_back(line.size());
    return sizes;
  };
  for (const std::vector<std::string>& zone : kZones) {
    for (const auto& [dpi, backing, pitches, skew, format] : kCases) {
      const Image document = test::MakeIdentityDocument(zone, dpi);
      const int ink_right = ZoneInkRight(document);
      Image far({ink_right + 1 + RoundToInt(12 * dpi / 10.0), document.height()}, PixelFormat::kGray,
                document.resolution(), 225);
      for (int y = 0; y < document.height(); ++y) {
        std::copy_n(document.row(y), std::min(document.width(), far.width()), far.row(y));
      }
      Image near = CopyImageRecord(far);
      const int edge = ink_right + 1 + RoundToInt(pitches * dpi / 10.0);
      for (int y = 0; y < near.height(); ++y) std::fill(near.row(y) + edge, near.row(y) + near.width(), backing);

      const auto read = [&](ImageView card) {
        const test::Scan scan = test::ScanPage(card, {.skew_degrees = skew, .backing = {backing, backing, backing}});
        return TextsOf(ReadZone(test::InFormat(scan.image, format)));
      };
      const std::vector<std::string> texts = read(near);
      const std::string name = zone[0] + " " + std::to_string(dpi) + " dpi, backing " + std::to_string(backing) + ", " +
                               std::to_string(pitches) + " pitches, " + std::to_string(skew) + " degrees";
      EXPECT_EQ(lengths(texts), lengths(zone)) << name;
      // A misreading is allowed only where the card reaching far beyond the zone is misread too.
      if (texts != zone && read(far) == zone) ADD_FAILURE() << name << " reads " << testing::PrintToString(texts);
    }
  }
}

// How a photo lights a zone, as a share of full light: a lamp's light falling away towards the lines' ends and beyond,
// to one end or both, or all round; or the shadow of a page lifting off the glass, whose edge crosses the lines
// three quarters of a pitch past their last character.
enum class Lighting { kRampToEnd, kRampsToBothEnds, kVignette, kShadow };

// The zone's document on paper that reaches an inch past it on either side, so that the light, not the document's
// edge, is what changes beside the lines.
Image LitDocument(const std::vector<std::string>& zone, int dpi, Lighting lighting, double level) {
  const Image document = test::MakeIdentityDocument(zone, dpi);
  Image lit({document.width() + 2 * dpi, document.height()}, PixelFormat::kGray, document.resolution(), 225);
  const double pitch = dpi / 10.0;
  const double first = dpi + RoundToInt(70 * dpi / 300.0);
  const double last = first + Count(zone[0]) * pitch;
  const double middle = (first + last) / 2;
  const double zone_middle = document.height() - (zone.size() == 2 ? 0.45 : 0.55) * dpi;
  const auto light = [&](double x, double y) {
    const double along = (x - middle) / (last - middle);
    const double across = 1.5 * (y - zone_middle) / (last - middle);
    const auto falling = [&](double share) {
      const double reached = std::min(share, 1.0);
      return 1 - (1 - level) * reached * reached;
    };
    switch (lighting) {
      case Lighting::kRampToEnd:
        return falling(std::max(along, 0.0));
      case Lighting::kRampsToBothEnds:
        return falling(std::abs(along));
      case Lighting::kVignette:
        return falling(std::hypot(along, across));
      case Lighting::kShadow:
        return x < last + 0.75 * pitch ? 1.0 : level;
    }
    return 1.0;
  };
  for (int y = 0; y < lit.height(); ++y) {
    std::copy_n(document.row(y), document.width(), lit.row(y) + dpi);
    for (int x = 0; x < lit.width(); ++x) lit.row(y)[x] = ClampToByte(RoundToInt(lit.row(y)[x] * light(x, y)));
  }
  return lit;
}

// A step in the light beside a line, at a document's edge or a shadow's, must not binarise as a bar that reads as a
// character, and light that falls gradually must be evened out as before. The levels run finely through the shares
// of light where a step starts to leave a bar and where the rule that tells steps from shading draws its line.
TEST(Mrz, ReadsShadedAndShadowedZonesWhole) {
  constexpr Lighting kLightings[] = {Lighting::kRampToEnd, Lighting::kRampsToBothEnds, Lighting::kVignette,
                                     Lighting::kShadow};
  constexpr double kLevels[] = {0.45, 0.5, 0.55, 0.6, 0.62, 0.64, 0.66, 0.7, 0.75, 0.8, 0.85, 0.88, 0.92};
  constexpr int kDpis[] = {200, 250, 300};
  constexpr double kSkews[] = {-3, -1.5, -0.5, 1, 2};
  const std::vector<std::string>* kZones[] = {&test::kCardZone, &test::kPassportZone};
  const auto lengths = [](const std::vector<std::string>& lines) {
    std::vector<size_t> sizes;
    for (const std::string& line : lines) sizes.push_back(line.size());
    return sizes;
  };
  int turn = 0;
  for (const Lighting lighting : kLightings) {
    for (const double level : kLevels) {
      // Zones, resolutions, formats and skews take turns, so that each meets every lighting at many levels.
      const std::vector<std::string>& zone = *kZones[turn % 2];
      const int dpi = kDpis[turn % 3];
      const PixelFormat format = turn / 2 % 2 == 0 ? PixelFormat::kGray : PixelFormat::kBgr;
      const double skew = kSkews[turn % std::size(kSkews)];
      ++turn;
      const auto read = [&](ImageView document) {
        const test::Scan scan = test::ScanPage(document, {.skew_degrees = skew, .border = 20, .noise = 3});
        return TextsOf(ReadZone(test::InFormat(scan.image, format)));
      };
      const std::vector<std::string> texts = read(LitDocument(zone, dpi, lighting, level));
      const std::string name = zone[0] + " " + std::to_string(dpi) + " dpi, lighting " +
                               std::to_string(static_cast<int>(lighting)) + " at " + std::to_string(level) + ", " +
                               std::to_string(skew) + " degrees, format " + std::to_string(static_cast<int>(format));
      EXPECT_EQ(lengths(texts), lengths(zone)) << name << " reads " << testing::PrintToString(texts);
      if (texts != zone && read(LitDocument(zone, dpi, lighting, 1)) == zone) {
        ADD_FAILURE() << name << " reads " << testing::PrintToString(texts);
      }
    }
  }
}

// No character stands beside the speck, so its cell would be all the line's height and read as a character.
TEST(Mrz, LeavesASpeckBeyondTheLastCharacterOut) {
  const struct {
    double scale;
    double skew;
    int side;      // of the speck, pixels at 300 dpi
    int distance;  // from the end of the last cell
  } kCases[] = {{1, 0, 8, 8}, {1, -2, 8, 15}, {0.67, 3, 8, 22}, {0.67, -2, 6, 8}};
  for (const auto& [scale, skew, side, distance] : kCases) {
    Image page = test::MakeIdentityDocument(test::kPassportZone);
    const int right = 70 + 44 * 30 + distance;
    for (const int baseline : {page.height() - 145, page.height() - 70}) {
      const int top = baseline - 15 - side / 2;
      test::FillBox(page, {right, top, right + side - 1, top + side - 1}, {20, 20, 20});
    }
    const test::Scan scan = test::ScanPage(page, {.skew_degrees = skew});
    EXPECT_EQ(TextsOf(ReadZone(*ScaleImageByFactors(scan.image, scale, scale))), test::kPassportZone)
        << scale << " " << skew << " " << side << " " << distance;
  }
}

// Clean glyphs leave the other classes of the zone's alphabet at 0; the network's first class must not creep in then.
TEST(Mrz, ChoosesBothCharactersFromTheZonesAlphabet) {
  constexpr std::string_view kAllowed = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789< -";
  for (const auto* zone : {&test::kPassportZone, &test::kCardZone}) {
    const MrzResult result = ReadZone(test::MakeIdentityDocument(*zone));
    ASSERT_EQ(TextsOf(result), *zone);
    for (int i = 0; i < result.LineCount; ++i) {
      const std::string_view second = result.Lines[i].SecondText;
      EXPECT_EQ(second.size(), zone->at(i).size());
      EXPECT_EQ(second.find_first_not_of(kAllowed), std::string_view::npos) << second;
    }
  }
}

TEST(Mrz, KeepsTheCloseLinesOfASmallCardApart) {
  const test::Scan scan = test::ScanPage(test::MakeIdentityDocument(test::kCardZone), {.skew_degrees = 1});
  EXPECT_EQ(TextsOf(ReadZone(*ScaleImageByFactors(scan.image, 0.6, 0.6))), test::kCardZone);
}

TEST(Mrz, CornersEncloseTheCharactersAndServeAsAHint) {
  const Image page = test::MakeIdentityDocument(test::kPassportZone);
  MrzResult result = ReadZone(page);
  const int baseline = page.height() - 70;
  EXPECT_LT(test::CornerError(result.Lines[1].Corners, ToTetragon({74, baseline - 31, 1385, baseline})), 7);

  result.LineGiven = 1;
  std::copy_n(SetMrzReaderDefaults().CandidateThresholds.begin(), 5, result.Thresholds);
  for (const Point end : {Point{70, baseline - 50.0}, Point{1400, baseline - 50.0}}) {  // right to left, and a point
    result.Lines[0].FirstPoint = {1400, baseline - 50.0};
    result.Lines[0].SecondPoint = end;
    EXPECT_EQ(TextsOf(ReadZone(page, result)), test::kPassportZone);
  }
  result.Lines[0].FirstPoint = {70, 400};
  result.Lines[0].SecondPoint = {1400, 400};
  EXPECT_EQ(ReadZone(page, result).LineCount, 0);
}

TEST(Mrz, StopsWhereTheRequestDoes) {
  const Image page = test::MakeIdentityDocument(test::kCardZone);
  const MrzResult bands = ReadZone(page, {.DetectOrientation = 1, .FitLineBands = 1});
  EXPECT_EQ(TextsOf(bands), std::vector<std::string>(3));
  EXPECT_EQ(bands.Lines[2].BandFound, 1);
  EXPECT_EQ(ReadZone(page, {.ReadCharacters = 1}).Lines[0].BandFound, 0);
  ReadZone(page, {.FitLineBands = 1}, YELM_ERROR_DEGENERATE);
}

TEST(Mrz, FindsNothingOnOtherPages) {
  const Image pages[] = {
      Image({1, 1}, PixelFormat::kBgr, {0, 0}), Image({900, 600}, PixelFormat::kGray, {300, 300}, 240),
      test::RandomImage({400, 300}, PixelFormat::kBitonal), test::MakeTextPage({.height_inches = 4}).image};
  for (const Image& page : pages) {
    const MrzResult result = ReadZone(page);
    EXPECT_EQ(result.LineCount + result.Done, 0);
    EXPECT_EQ(result.Lines[0].SecondPoint, ToPoint({page.width(), page.height()}));
    EXPECT_EQ(result.Thresholds[1], 96);
  }
}

TEST(Mrz, KeepsOnlyTheSurestLongRun) {
  const auto trimmed = [](const std::string& text) {
    PitchCells cells;
    for (const char character : text) cells.push_back({.reading = {character, ' ', character == '?' ? 0.3 : 1}});
    std::string kept;
    for (const PitchCell& cell : TrimmedMrzLine(cells)) kept += cell.reading.best;
    return kept;
  };
  const std::string run(20, 'A');
  EXPECT_EQ(trimmed("XY " + std::string(25, '?') + "  " + run + " Z"), run);
  EXPECT_EQ(trimmed("  AB C "), "AB C");
  EXPECT_EQ(trimmed("   "), "");
}

}  // namespace
}  // namespace yelm
