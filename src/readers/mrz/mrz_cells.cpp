#include "readers/mrz/mrz_cells.h"

#include <algorithm>
#include <cmath>

#include "imaging/bitonal/black_counts.h"

namespace yelm {
namespace {

constexpr double kHeightSlack = 0.2;
constexpr int kMinPitchInliers = 5;
constexpr double kMaxPitchSlope = 0.1;
// Of the height of the character beside it, that the ink of a cell beyond the end of a line must span. Every character
// of the zone, the filler too, spans most of it; a speck, which the fit may give the line's height, a fraction.
constexpr double kLeastInkBeyondLine = 0.5;

PitchModel FitPitch(std::span<const ChainGlyph> glyphs, double expected) {
  const Vector<CellGap> gaps = GapsBetween(glyphs, expected);
  Vector<PixelPoint> samples;
  const auto record = [&](int pitch) {
    if (Count(samples) < Count(gaps)) samples.push_back({glyphs[samples.size() + 1].anchor, pitch});
  };
  for (const CellGap gap : gaps) {
    if (gap.pitches == 1) record(gap.pixels);
    for (int half = 0; gap.pitches == 2 && half < 2; ++half) record((gap.pixels + 1) / 2);
  }
  const RobustLine fit = FitRobustLine(samples, kMinPitchInliers, expected / 10);
  const bool usable = fit.found && fit.inliers.count >= kMinPitchInliers && std::abs(fit.slope) <= kMaxPitchSlope;
  return usable ? PitchModel{fit.intercept, fit.slope} : PitchModel{MeanPitchOf(gaps, expected)};
}

// One pitch beyond an end of the chain. Nothing when `room` leaves too little of it.
std::optional<PitchCell> CellBeyond(const CellLayout& layout, const PitchCells& chain, Side end, double pitch,
                                    Span room) {
  const PitchCell& neighbour = EndCell(chain, end);
  const double unit = pitch / 10;
  const int anchor = ToPixel(neighbour.anchor + (end == Side::kLeft ? -pitch : pitch));
  const auto around = [&](double before, double after) {
    return Span{ToPixel(anchor - before * unit), ToPixel(anchor + after * unit)};
  };
  const Span columns = (layout.centred() ? around(3, 3) : around(7.5, 0)).ClippedTo(room);
  if (columns.last - columns.first < 2 * unit) return std::nullopt;

  Span limits = layout.centred() ? around(5.5, 5.5) : around(9.5, 2);
  if (end == Side::kLeft) limits.last = ToPixel(neighbour.box.left - unit);
  if (end == Side::kRight) limits.first = ToPixel(neighbour.box.right + unit);
  return layout.MakeCell({anchor, columns, {limits, unit, InkLevelOf(unit)}}, {neighbour});
}

// From both sides in turn, so that an error of the pitch is shared.
void FillBetween(const CellLayout& layout, PitchCells& left, PitchCells& right) {
  for (Side end = Side::kRight;; end = Opposite(end)) {
    const double facing_pitch = (EndGap(left, Side::kRight) + EndGap(right, Side::kLeft)) / 2.0;
    const double distance = right.front().anchor - left.back().anchor;
    const int steps = TruncToInt((facing_pitch / 2 + distance) / facing_pitch);
    if (steps < 2) return;

    PitchCells& growing = end == Side::kRight ? left : right;
    const double pitch = (distance / steps + EndGap(growing, end)) / 2;
    const double clearance = 2 * (pitch / 10);
    Span room = layout.band().bounds().columns();
    if (end == Side::kRight) room.last = ToPixel(right.front().box.left - clearance);
    if (end == Side::kLeft) room.first = ToPixel(left.back().box.right + clearance);
    const std::optional<PitchCell> cell = CellBeyond(layout, growing, end, pitch, room);
    if (!cell || !AttachCell(growing, end, *cell)) return;
  }
}

// Whether the rows of the cell from its first to its last ink row are at least `height`.
bool InkSpans(ImageView band, const PitchCell& cell, int level, double height) {
  const Vector<int> rows = CountBlackPixelsPerRow(band, cell.box);
  const auto is_ink = [&](int count) { return count > level; };
  const auto first = std::ranges::find_if(rows, is_ink);
  if (first == rows.end()) return false;
  const auto last = std::ranges::find_if(rows.rbegin(), rows.rend(), is_ink).base();
  return last - first >= height;
}

// Beyond the ends no component vouches for a cell: the ink that the fit found must itself look like a character's.
void Extend(const CellLayout& layout, PitchCells& chain, Side end) {
  ExtendChain(chain, end, layout.centred() ? 1 : 8, [&] {
    const double pitch = EndGap(chain, end);
    const double least_ink = kLeastInkBeyondLine * EndCell(chain, end).box.height();
    std::optional<PitchCell> cell = CellBeyond(layout, chain, end, pitch, layout.band().bounds().columns());
    if (cell && !cell->empty) cell->empty = !InkSpans(layout.band(), *cell, InkLevelOf(pitch / 10), least_ink);
    return cell;
  });
}

Result<PitchCells> SegmentMrzCharacterCells(const CellLayout& layout, double expected_pitch) {
  YELM_ASSIGN(const Vector<ChainGlyph> glyphs, layout.GlyphsOnLines(expected_pitch));
  YELM_ASSIGN(Vector<PitchCells> chains, layout.BuildChains(glyphs, FitPitch(glyphs, expected_pitch)));
  for (int i = 1; i < Count(chains); ++i) FillBetween(layout, chains[i - 1], chains[i]);
  Extend(layout, chains.back(), Side::kRight);
  Extend(layout, chains.front(), Side::kLeft);
  return Concatenated(chains);
}

// The generic network has one class for both.
Result<char> TellZeroFromO(ImageView band, const Rect& box) {
  YELM_ASSIGN(const ClassScores scores, ClassifyCharacter(band, box, kCapitalsDigitsSlot));
  const auto score_of = [&](char character) { return scores.values[scores.classes.find(character)]; };
  return score_of('0') > score_of('O') ? '0' : 'O';
}

}  // namespace

Result<PitchCells> LocateMrzCharacters(const UprightBand& band, int min_characters, CellAnchor anchor) {
  YELM_ASSIGN(const BandGlyphs glyphs, FindBandGlyphs(band, kMrzCharacters.slot, min_characters));
  const CellLayout layout(band.image, glyphs,
                          {.anchor = anchor, .slot = kMrzCharacters.slot, .height_slack = kHeightSlack});
  return SegmentMrzCharacterCells(layout, glyphs.median_height - 1);
}

Status ClassifyMrzCharacters(const UprightBand& band, PitchCells& cells) {
  for (PitchCell& cell : cells) {
    YELM_ASSIGN(cell.reading, ReadCell(band.image, cell, kMrzCharacters, band.character_height));
    for (char* choice : {&cell.reading.best, &cell.reading.second}) {
      if (*choice != 'O') continue;
      YELM_ASSIGN(*choice, TellZeroFromO(band.image, cell.box));
    }
  }
  return kOk;
}

}  // namespace yelm
