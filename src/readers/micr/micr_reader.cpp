/*
 * Takes a cheque from page to text in stages: find the line, describe it, fit a band around it,
 * then cut the band into cells and read them. The flags in `ChequeResult` decide where this stops,
 * and what the earlier stages wrote stays in place. That struct is both request and answer, so the
 * order in which its members are read and overwritten matters.
 */
#include "readers/micr/micr_reader.h"

#include "readers/micr/micr_cells.h"
#include "readers/micr/micr_fields.h"
#include "readers/micr/micr_location.h"

namespace yelm {
namespace {

constexpr BandStyle kMicrBand{.end_margin = 2, .aspect = kMicrAspect};
constexpr double kClearLead = 0.5;

// The result is a view, so the cells must outlive it. The positions must lie within the cells,
// since `subspan` does not check them.
std::span<const PitchCell> CellsIn(const PitchCells& cells, Span positions) {
  return std::span(cells).subspan(positions.first, positions.length());
}

void WriteTexts(std::span<const PitchCell> cells, ChequeResult& result) {
  // One place is kept for the terminator, and longer lines are cut. The other two arrays must be
  // at least as long as `MicrText`.
  const int length = std::min(Count(cells), Count(result.MicrText) - 1);
  for (int i = 0; i < length; ++i) {
    const CharacterReading& reading = cells[i].reading;
    result.MicrText[i] = reading.best;
    // A lead of 0.5 or more is written as '.', while at 0.4 the second character itself appears.
    result.MicrSecondChoice[i] = reading.margin() >= kClearLead ? '.' : reading.second;
    result.MicrConfidence[i] = static_cast<char>('0' + RoundedConfidence(reading));
  }
  result.MicrText[length] = result.MicrSecondChoice[length] = result.MicrConfidence[length] = '\0';
}

// The ends of a line that is not valid may be missing, so there the band keeps its length.
TetragonSides TightenedSides(TetragonSides band, const CharacterExtent& extent, Axis axis, bool valid) {
  for (const Side side : kSides) {
    // The left and right sides are the ends of a horizontal line, the top and bottom those of a
    // vertical one.
    const bool is_end = IsVertical(side) == (axis == Axis::kHorizontal);
    if (extent.sides && (valid || !is_end)) band[side] = (*extent.sides)[side];
    band[side].c_crop = band[side].c;
  }
  return band;
}

Status ReadBand(ImageView page, const LineBand& band, Axis axis, int min_characters, ChequeResult& result,
                LineBandGeometry& geometry) {
  YELM_ASSIGN(const UprightBand upright, band.Rectify());
  Result<PitchCells> cells = RecognizeMicrCharacters(upright, min_characters);
  // Too few characters is no failure: the fitted band stays in `geometry` and no text is written.
  if (!cells.ok()) return cells.status() == kDegenerate ? kOk : cells.status();
  YELM_ASSIGN(const MicrFields fields, ClassifyMicrCharacters(upright, *cells));
  WriteTexts(CellsIn(*cells, fields.written), result);
  result.MicrLineValid = fields.valid ? 1 : 0;

  // The text includes the amount, but the geometry covers the preprinted fields alone.
  YELM_ASSIGN(const CharacterExtent extent, band.Enclose(upright, CellsIn(*cells, fields.preprinted)));
  geometry.LineCharCount = fields.preprinted.length();
  geometry.FirstCharPoint = extent.first_corner;
  geometry.LastCharPoint = extent.last_corner;
  geometry.BandSides = TightenedSides(band.sides(), extent, axis, fields.valid);
  YELM_ASSIGN(geometry.BandCorners, ComputeCornersFromSides(geometry.BandSides, page.size(), SideLine::kFitted));
  // Otherwise the ends stay at the centres of the outermost candidates, as `DescribeLine` set
  // them.
  if (fields.valid) {
    const Segment ends = CentreLineOf(geometry.BandCorners, axis);
    result.LineStart = ends.from;
    result.LineEnd = ends.to;
  }
  return kOk;
}

// Returns the height of the characters.
Result<double> DescribeLine(ImageView page, const FoundMicrLine& found, ChequeResult& result,
                            LineBandGeometry& geometry) {
  YELM_ASSIGN(const double height, MeasureBandCharacterHeight(page, found.candidates, found.line, found.members));
  if (result.DetectOrientation == 1) {
    DirectionVotes votes;
    YELM_ASSIGN(const LineOrientationCode code,
                ClassifyLineGlyphs(page, kMicrCharacters, found.line, found.members.boxes, votes));
    result.LineOrientation = static_cast<int>(code);
  }
  const Segment ends = found.members.EndCentres(found.line.axis);
  result.LineFound = 1;
  result.LineStart = ends.from;
  result.LineEnd = ends.to;
  // Characters 23.4 pixels high give 23.4 / 0.117 = 200 dpi.
  result.EstimatedDpi = ToPixel(height / kMicrHeightInches);
  std::ranges::copy(found.thresholds, result.LineThresholds);
  // This replaces the whole struct, so the band's sides and corners must be filled in afterwards.
  // The height is derived from the stored resolution to agree with it, while the caller gets the
  // measured one.
  geometry = {found.members.count(), found.line.slope, found.line.offset, result.EstimatedDpi * kMicrHeightInches};
  return height;
}

}  // namespace

Status ReadMicrLine(ImageView page, const LineReaderParams& params, ChequeResult& result, LineBandGeometry& geometry) {
  const Result<FoundMicrLine> found = LocateMicrLine(page, params, result);
  // Only now may these be cleared, as the search takes its given line and thresholds from them.
  // Clearing them before the check below keeps a failed search from leaving the request's line
  // behind as if found.
  result.LineFound = 0;
  result.LineStart = result.LineEnd = {};
  std::ranges::copy(params.CandidateThresholds, result.LineThresholds);
  if (!found.ok() || found->members.count() == 0) return found.status();

  YELM_ASSIGN(const double height, DescribeLine(page, *found, result, geometry));
  if (result.FitLineBands != 1) return kOk;
  YELM_ASSIGN(std::optional<LineBand> band,
              LineBand::Fit(page, found->candidates, found->line, height, found->tolerance, kMicrBand));
  if (!band) return kOk;
  result.BandFound = 1;
  // Uses the orientation that `DescribeLine` has just detected or, without detection, the one
  // already in the result.
  YELM_ASSIGN(const bool usable, band->ChooseTarget(static_cast<LineOrientationCode>(result.LineOrientation)));
  if (!usable) return kOk;
  geometry.BandSides = band->sides();
  geometry.BandCorners = band->corners();
  if (result.ReadCharacters != 1) return kOk;
  return ReadBand(page, *band, found->line.axis, params.MinLineCharacters, result, geometry);
}

}  // namespace yelm
