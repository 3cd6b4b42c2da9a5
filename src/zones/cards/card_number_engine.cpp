/*
 * Reads a row of card digits one cell at a time instead of as a line of text. A first pass with
 * the general text finder supplies a bitonal image and shows whether the zone holds print. If it
 * does, long straight edges are marked, a slanted band and a digit layout are fitted, and the
 * cells are read from a contrast image. Cell coordinates are relative to the zone until ReadNumber
 * shifts them onto the page. The page itself is changed on the way, so the order of the steps
 * matters.
 */
#include "zones/cards/card_number_engine.h"

#include "core/arithmetic.h"
#include "imaging/color/normalisation.h"
#include "records/index_image.h"
#include "text/recognition/line_reading.h"
#include "text/rules/graphic_line_finder.h"
#include "zones/cards/card_band.h"
#include "zones/cards/card_checksum.h"
#include "zones/cards/card_layout.h"
#include "zones/fields/learned_zone.h"
#include "zones/fields/zone_reading.h"

namespace yelm {
namespace {

constexpr double kContrastGainLimit = 999.9;
constexpr CharacterReading kGapReading{.best_score = 1};

// Straight edges of the card's design that are longer than any stroke of a digit.
Result<Image> MarkGraphicLines(ImageView bitonal, int text_height) {
  // For a text height of 30 an edge must be at least 40 pixels long.
  const FindLinesSettings settings{.MinLineLength = 4 * text_height / 3, .FringeThickness = 2, .AspectThr = 1};
  Image marks(bitonal.size(), PixelFormat::kGray, bitonal.resolution(), kNoLabel);
  YELM_TRY(FindGraphicLines(bitonal, settings, {}, marks).status());
  return marks;
}

// One for each position of the number; none when no layout fits.
struct NumberCells {
  std::string_view pattern;
  Vector<Rect> boxes;
};

NumberCells FindNumberCells(const CardZone& zone, int text_height) {
  CardBand band = FindCardNumberBand(zone, text_height);
  // Taken before the rows are widened, because the digit pitch is derived from this height.
  const int band_height = band.rows.length();
  band.rows =
      Span{band.rows.first - text_height / 10, band.rows.last + text_height / 10}.ClippedTo(zone.image.bounds().rows());
  const Vector<int> profile = ComputeSlantedColumnProfile(zone, band);
  const std::optional<CardLayout> layout = FindCardLayout(profile, band_height);
  if (!layout) return {};

  NumberCells cells{layout->pattern, {}};
  for (const Span columns : PlaceCardCells(profile, *layout)) {
    // The count of boxes so far is the position of the next one, so every cell follows the slope:
    // 200 columns in, a slope of 0.02 lowers it by 4 rows.
    const double drop = layout->ColumnOf(Count(cells.boxes)) * band.slope;
    cells.boxes.push_back(
        {columns.first, TruncToInt(band.rows.first + drop + 1), columns.last, TruncToInt(band.rows.last + drop)});
  }
  return cells;
}

// Needs at least one cell, as the bounds start from the first. Blanks are not recognised but keep
// their place, so text, scores and boxes stay parallel.
Status ReadNumber(ImageView contrast, const NumberCells& cells, const Rect& zone_box, TextLineRecord& line) {
  const Image bright_edges = CopyInvertedPixels(contrast);
  Vector<CharacterReading> number(cells.boxes.size(), kGapReading);
  for (int i = 0; i < Count(number); ++i) {
    if (cells.pattern[i] == ' ') continue;
    YELM_ASSIGN(number[i], RecognizeCharacter(kCardDigitSlot, bright_edges, cells.boxes[i]));
  }
  // Has to come before the text is copied out, because it may swap a digit's reading.
  CorrectCardNumberChecksum(number);

  Rect bounds = cells.boxes[0];
  for (int i = 0; i < Count(number); ++i) {
    line.Text += number[i].best;
    line.CharScores.push_back(number[i].margin());
    line.CharBoxes.push_back(ToTetragon(cells.boxes[i].Shifted(zone_box.left, zone_box.top)));
    bounds = bounds.UnitedWith(cells.boxes[i]);
  }
  line.Corners = ToTetragon(bounds.Shifted(zone_box.left, zone_box.top));
  SplitIntoWords(line);
  return kOk;
}

Result<TextLineRecord> ReadCardZone(const AttributeStore& store, MutableImageView page, const ZoneSettings& zone,
                                    bool recognize) {
  const LearnedZone learned = ScaleLearnedZone(zone, page.size());
  const Rect& box = learned.outer;
  const int text_height = learned.expected_height;
  if (box.empty()) return kInvalidParameter;
  const Image contrast = LocalContrastImage(CutGrayZone(page, box, InkOf(zone)));
  YELM_TRY(NormalizeColorChannels(contrast, {.low = kBlack, .high = kWhite}, kContrastGainLimit).status());

  // The ordinary recogniser cannot read outlines; it only tells whether there is any print.
  TextLineRecord line = MakeFieldLine(zone, box.height(), text_height);
  YELM_ASSIGN(const Image bitonal,
              FindTextLinesInZone(store, contrast, zone.Binarization_Method + kFixedEdgeMethods, recognize, line));
  // Must be taken before the reading is cleared; the recognised text serves only for this test.
  const bool has_print = !line.Text.empty();
  ClearReading(line);
  line.Corners = ToTetragon(box);
  if (!has_print) return line;

  YELM_ASSIGN(const Image marks, MarkGraphicLines(bitonal, text_height));
  const NumberCells cells = FindNumberCells({contrast, marks}, text_height);
  // Changes the page and not the contrast image, which was made earlier and is what the digits are
  // read from. It also runs when no cells were found.
  YELM_TRY(NormalizeColorChannelsByColumn(page, box, text_height / 2, {}));
  if (!cells.boxes.empty()) YELM_TRY(ReadNumber(contrast, cells, box, line));
  return line;
}

}  // namespace

Status ExtractCardNumberZones(const AttributeStore& store, MutableImageView page, const ZoneExtractSettings& settings,
                              TextLineList& list) {
  YELM_TRY(CheckCardPage(page, settings));
  // All boxes are collected first, so that one call stretches the colours for them together before
  // any zone is cut out.
  Vector<Rect> boxes;
  for (const ZoneSettings& zone : settings.zones) boxes.push_back(ScaleLearnedZone(zone, page.size()).outer);
  YELM_TRY(NormalizeColorChannels(page, boxes, {}, kAnyGain).status());
  for (const ZoneSettings& zone : settings.zones) {
    // A failing zone ends the call; lines of earlier zones stay in the list, and Done is not set
    // here.
    YELM_ASSIGN(TextLineRecord line, ReadCardZone(store, page, zone, settings.PerformRecognition));
    list.Lines.push_back(std::move(line));
  }
  list.Done = true;
  return kOk;
}

}  // namespace yelm
