/*
 * Looks for the machine-readable lines of a page, then measures and, as far as the request asks,
 * reads them into the caller's MrzResult. FindZone collects character boxes at one threshold after
 * another until lines can be located. The orientation is decided next, because the band of a line
 * is turned by it, and then each line is handled on its own. The records are put into reading
 * order last. The result is both request and answer: its flags and thresholds steer the steps that
 * overwrite its other fields.
 */
#include "readers/mrz/mrz_reader.h"

#include "networks/candidates.h"
#include "readers/mrz/mrz_cells.h"
#include "readers/mrz/mrz_location.h"

namespace yelm {
namespace {

constexpr int kPasses = std::extent_v<decltype(MrzResult::Thresholds)>;
// The search for lines looks at every pair of boxes, so it waits until it is promising.
constexpr int kManyCandidates = 200;
// On the last pass the search runs with few boxes, since there is no later pass to wait for.
constexpr int kFewCandidates = 10;
constexpr double kCharacterInches = 0.1;
constexpr BandStyle kMrzBand{.end_margin = 0, .aspect = 1, .thin_glyphs = ThinGlyphs::kWidened};
constexpr int kMinRunLength = 20;

// The boxes are kept beside the lines because the height measurement and the band fit go back to
// them. Only the character boxes are kept; the fillers have done their work once the lines are
// located. No lines means no zone.
struct MrzZone {
  CandidateBoxes candidates;
  Vector<MrzLine> lines;
};

// Boxes pile up from pass to pass, so characters that show at different thresholds can join in one
// line. The first pass that yields lines ends the search. A given line narrows the search region
// and brings its own thresholds from the request.
Result<MrzZone> FindZone(ImageView page, const LineReaderParams& params, const MrzResult& request) {
  const bool given = request.LineGiven == 1;
  const Segment given_line{request.Lines[0].FirstPoint, request.Lines[0].SecondPoint};
  YELM_ASSIGN(const auto region, LineSearchRegion::Of(page.size(), given ? std::optional(given_line) : std::nullopt));
  // A bitonal page looks the same at any threshold, so one pass is enough.
  const int passes = page.is_bitonal() ? 1 : kPasses;
  // Room for a full haul from each pass, as the lists are never emptied between them. The product
  // is formed in 64 bits so that a large capacity cannot overflow.
  const int64_t capacity = int64_t{kPasses} * params.CandidateCapacity;

  MrzCandidates candidates;
  for (int pass = 0; pass < passes; ++pass) {
    const uint8_t threshold = given ? request.Thresholds[pass] : params.CandidateThresholds[pass];
    const CandidateSearch search{.first_slot = kMrzCandidateSlot,
                                 .second_slot = kMrzFillerSlot,
                                 .row_spans = region.row_spans(),
                                 .threshold = threshold,
                                 .capacity = params.CandidateCapacity};
    YELM_ASSIGN(const CharacterCandidates found, FindCharacterCandidates(page, search));
    AccumulateCandidates(found.first, threshold, region, capacity, candidates.characters);
    AccumulateCandidates(found.second, threshold, region, capacity, candidates.fillers);
    // Earlier passes need at least 201 character boxes and the last one 11. On a bitonal page the
    // only pass is also the last, so 11 are enough there. Fillers do not count.
    if (Count(candidates.characters) <= (pass + 1 < passes ? kManyCandidates : kFewCandidates)) continue;
    Vector<MrzLine> lines = LocateMrzLines(page.size(), candidates, params.MinLineCharacters);
    if (!lines.empty()) return MrzZone{std::move(candidates.characters), std::move(lines)};
  }
  return MrzZone{};
}

// Leaves a line from corner to corner of the page with an empty text, and puts the configured
// thresholds back in place of those in the request.
void ResetToNoZone(Size page, const LineReaderParams& params, MrzResult& result) {
  result.LineGiven = result.LineCount = result.Orientation = result.EstimatedDpi = 0;
  result.Lines[0].FirstPoint = {0, 0};
  result.Lines[0].SecondPoint = ToPoint({page.width, page.height});
  result.Lines[0].Text[0] = '\0';
  std::copy_n(params.CandidateThresholds.begin(), kPasses, result.Thresholds);
}

// The same votes go through all the lines, and each code replaces the one before, so the code of
// the last line stands for the whole zone.
Status DecideOrientation(ImageView page, const MrzZone& zone, MrzResult& result) {
  DirectionVotes votes;
  for (const auto& [line, members] : zone.lines) {
    YELM_ASSIGN(const LineOrientationCode code, ClassifyLineGlyphs(page, kMrzCharacters, line, members.boxes, votes));
    result.Orientation = static_cast<int>(code);
  }
  return kOk;
}

// The three strings run in parallel: position i holds the best reading, the runner-up and a
// confidence digit, so a confidence of 7 is stored as '7'. An empty span clears all three.
void WriteTexts(std::span<const PitchCell> cells, MrzLineResult& record) {
  // The length is taken from Text alone, less one for the terminator, so the other two arrays must
  // be no shorter.
  const int length = std::min(Count(cells), Count(record.Text) - 1);
  for (int i = 0; i < length; ++i) {
    record.Text[i] = cells[i].reading.best;
    record.SecondText[i] = cells[i].reading.second;
    record.Confidence[i] = static_cast<char>('0' + TruncatedConfidence(cells[i].reading));
  }
  record.Text[length] = record.SecondText[length] = record.Confidence[length] = '\0';
}

Status ReadBand(ImageView page, const LineBand& band, Axis axis, int min_characters, MrzLineResult& record) {
  YELM_ASSIGN(const UprightBand upright, band.Rectify());
  Result<PitchCells> cells = LocateMrzCharacters(upright, min_characters);
  // A band whose characters cannot be laid out is no failure: the record keeps the empty texts and
  // provisional end points that ReadMrzLines gave it.
  if (!cells.ok()) return cells.status() == kDegenerate ? kOk : cells.status();
  YELM_TRY(ClassifyMrzCharacters(upright, *cells));
  WriteTexts(TrimmedMrzLine(*cells), record);

  YELM_ASSIGN(const CharacterExtent extent, band.Enclose(upright, *cells));
  // The sides of the characters found are preferred to those of the band, which serve when there
  // are none.
  YELM_ASSIGN(record.Corners,
              ComputeCornersFromSides(extent.sides.value_or(band.sides()), page.size(), SideLine::kFitted));
  const Segment ends = CentreLineOf(record.Corners, axis);
  record.FirstPoint = ends.from;
  record.SecondPoint = ends.to;
  return kOk;
}

// As far as the request asks for, and the line allows.
Status ReadMrzLines(ImageView page, const MrzZone& zone, int index, const LineReaderParams& params, MrzResult& result) {
  const auto& [line, members] = zone.lines[index];
  MrzLineResult& record = result.Lines[index];
  YELM_ASSIGN(const double height, MeasureBandCharacterHeight(page, zone.candidates, line, members));
  const Tetragon centres = ToTetragon(members.CentreBounds());
  // Provisional ends, from the centres of the member boxes. They stand unless ReadBand gets far
  // enough to replace them with the centre line of the corners.
  record.FirstPoint = centres.top_left;
  record.SecondPoint = centres.bottom_right;
  // The texts are emptied before the first early return, so a line that is not read carries none.
  WriteTexts({}, record);
  // A height of 30 pixels gives 30 / 0.1 = 300 dpi. Each line overwrites the estimate, so the last
  // one located decides it.
  result.EstimatedDpi = ToPixel(height / kCharacterInches);
  if (result.FitLineBands != 1) return kOk;

  YELM_ASSIGN(std::optional<LineBand> band,
              LineBand::Fit(page, zone.candidates, line, height, LineToleranceOf(zone.candidates), kMrzBand));
  if (!band) return kOk;
  record.BandFound = 1;
  YELM_ASSIGN(const bool usable, band->ChooseTarget(static_cast<LineOrientationCode>(result.Orientation)));
  if (!usable || result.ReadCharacters != 1) return kOk;
  return ReadBand(page, *band, line.axis, params.MinLineCharacters, record);
}

// Depth grows in the direction in which lines follow each other. Upside down, a line at y = 900
// gets -900 and comes before one at 800 with -800. For other orientations all depths are equal,
// and the stable sort keeps the order of the search.
void SortIntoReadingOrder(MrzResult& result) {
  const auto depth = [&](const MrzLineResult& record) -> double {
    switch (static_cast<LineOrientationCode>(result.Orientation)) {
      case LineOrientationCode::kUpright:
        return record.FirstPoint.y;
      case LineOrientationCode::kUpsideDown:
        return -record.FirstPoint.y;
      case LineOrientationCode::kDownwards:
        return -record.FirstPoint.x;
      case LineOrientationCode::kUpwards:
        return record.FirstPoint.x;
      default:
        return 0;
    }
  };
  StableSort(std::span(result.Lines, result.LineCount),
             [&](const auto& a, const auto& b) { return depth(a) < depth(b); });
}

}  // namespace

std::span<const PitchCell> TrimmedMrzLine(std::span<const PitchCell> cells) {
  const auto is_blank = [](const PitchCell& cell) { return cell.reading.best == ' '; };
  while (!cells.empty() && is_blank(cells.front())) cells = cells.subspan(1);
  while (!cells.empty() && is_blank(cells.back())) cells = cells.first(cells.size() - 1);

  std::span<const PitchCell> best = cells;
  double best_confidence = 0;
  for (auto start = cells.begin(); start != cells.end();) {
    const std::span run(start, std::find_if(start, cells.end(), is_blank));
    start = std::find_if_not(start + Count(run), cells.end(), is_blank);
    // Short runs are passed over however well they read. If no run reaches 20 cells, the trimmed
    // input is returned whole.
    if (Count(run) < kMinRunLength) continue;
    double sum = 0;
    for (const PitchCell& cell : run) sum += TruncatedConfidence(cell.reading);
    // Runs compete by mean confidence, not by sum, so length gives no advantage: 44 cells with a
    // mean of 6 lose to 30 with a mean of 8. On a tie the earlier run stays.
    if (sum / Count(run) <= best_confidence) continue;
    best_confidence = sum / Count(run);
    best = run;
  }
  return best;
}

Status ReadMrzInfo(ImageView page, const LineReaderParams& params, MrzResult& result) {
  const Result<MrzZone> zone = FindZone(page, params, result);
  if (!zone.ok() || zone->lines.empty()) {
    ResetToNoZone(page.size(), params, result);
    return zone.status();
  }
  if (result.DetectOrientation == 1) YELM_TRY(DecideOrientation(page, *zone, result));
  for (int i = 0; i < Count(zone->lines); ++i) YELM_TRY(ReadMrzLines(page, *zone, i, params, result));
  // The count must be set before the sort, which takes its range from it.
  result.LineCount = Count(zone->lines);
  SortIntoReadingOrder(result);
  result.Done = 1;
  return kOk;
}

}  // namespace yelm
