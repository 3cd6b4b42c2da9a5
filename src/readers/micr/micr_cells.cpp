/*
 * Divides the upright band of a MICR line into one cell per character, blanks included. The glyphs
 * found in the band give a mean pitch and are joined into chains of evenly spaced cells. Gaps
 * between neighbouring chains are filled first, since the spacing trend is taken from the filled
 * chains and then steers the extension beyond both ends. The result is a single list running from
 * left to right.
 */
#include "readers/micr/micr_cells.h"

#include <cmath>

namespace yelm {
namespace {

constexpr CellStyle kMicrCells{
    .anchor = CellAnchor::kRightEdge, .slot = kMicrSlot, .max_gap_pitches = 3, .fit_to_ink = FitMicrCellToInk};
constexpr int kMaxBlanksInLine = 8;
constexpr int kMinTrendCells = 6;

// By how much a gap exceeds the one before it, on average.
double SpacingTrend(std::span<const PitchCells> chains) {
  double sum = 0;
  int count = 0;
  for (const PitchCell& cell : Concatenated(chains)) {
    if (cell.before.pixels <= 0 || cell.after.pixels <= 0) continue;
    // Gaps of 40, 41 and 42 pixels contribute 1 and 1. Cells lacking a gap on either side are
    // skipped, and too few contributions count as no trend.
    sum += cell.after.pixels - cell.before.pixels;
    ++count;
  }
  return count >= kMinTrendCells ? sum / count : 0;
}

// The symbols of E-13B are made of several pieces, so they always get their cells here.
class GapFiller {
 public:
  // The ink level is computed from the unit, so that member must stay declared first. It is not
  // updated when the unit changes later.
  GapFiller(const CellLayout& layout, double pitch)
      : layout_(layout), pitch_(pitch), unit_(pitch / 10), ink_level_(InkLevelOf(unit_)) {}

  void Join(PitchCells& left, PitchCells& right) {
    for (bool grew = true; grew;) {
      const double distance = right.front().anchor - left.back().anchor;
      // Rounds to whole pitches: at pitch 40 a distance of 125 gives 3 steps of 41.7 pixels. That
      // is within a unit of 4 from the pitch, so the measured step replaces it.
      const int steps = TruncToInt((distance + pitch_ / 2) / pitch_);
      if (steps < 2) return;
      const bool even = std::abs(distance / steps - pitch_) < unit_;
      if (even) unit_ = distance / steps / 10;
      grew = AppendTowards(left, right.front(), even ? distance / steps : pitch_);
      // With two steps only one cell is missing, and the left chain has just taken it. Wider gaps
      // are filled from both sides, and the distance is measured anew in each round.
      if (steps > 2) PrependOne(right);
    }
  }

  std::optional<PitchCell> CellAfter(const PitchCell& last, double step) const {
    const double unit = step / 10;
    const int right = std::min(ToPixel(last.anchor + step), layout_.band().width() - 1);
    // For an anchor at 100 and a step of 40, away from the band's end, the columns are 110 to 140
    // and the limits 104 to 148.
    return CellAt({ToPixel(right - 7.5 * unit), right}, {ToPixel(last.anchor + unit), ToPixel(right + 2 * unit)}, unit,
                  {last});
  }

  std::optional<PitchCell> CellBefore(const PitchCell& first, double step) const {
    const double unit = step / 10;
    const int right = ToPixel(first.anchor - step);
    // Clamping at the band's start can leave a window under two units wide, for which no cell is
    // made.
    const int left = std::max(0, ToPixel(right - 7.5 * unit));
    return CellAt({left, right}, {ToPixel(left - 2 * unit), ToPixel(first.box.left - unit)}, unit, {first});
  }

 private:
  PitchCell Fitted(Span columns, Span limits, double unit, std::initializer_list<PitchCell> neighbours) const {
    // The last column doubles as the anchor, in keeping with the right-edge anchoring of the cell
    // style.
    return layout_.MakeCell({columns.last, columns, {limits, unit, ink_level_}}, neighbours);
  }

  // Nothing when the window is too narrow for a character.
  std::optional<PitchCell> CellAt(Span columns, Span limits, double unit,
                                  std::initializer_list<PitchCell> neighbours) const {
    if (columns.last - columns.first < 2 * unit) return std::nullopt;
    return Fitted(columns, limits, unit, neighbours);
  }

  bool AppendTowards(PitchCells& chain, const PitchCell& next, double step) const {
    const int last = chain.back().anchor;
    // The window stays two units clear of both neighbouring anchors, even when a full step would
    // reach further.
    const Span columns{ToPixel(last + 2 * unit_), std::min(ToPixel(last + step), ToPixel(next.anchor - 2 * unit_))};
    const std::optional<PitchCell> cell =
        CellAt(columns, {ToPixel(last + unit_), ToPixel(last + step + 2 * unit_)}, unit_, {chain.back(), next});
    return cell && AttachCell(chain, Side::kRight, *cell);
  }

  void PrependOne(PitchCells& chain) {
    // This refers into the chain, so whatever is needed from it is worked out before the new cell
    // is attached.
    const PitchCell& first = chain.front();
    unit_ = first.after.pixels / 10.0;
    const int right = first.anchor - first.after.pixels;
    const int left = std::max(0, ToPixel(right - 7 * unit_));
    const Span limits{ToPixel(left - 2 * unit_), ToPixel(first.anchor - unit_)};
    AttachCell(chain, Side::kLeft, Fitted({left, right}, limits, unit_, {first}));
  }

  const CellLayout& layout_;
  double pitch_;
  double unit_;  // follows the pitch of the last cell made
  int ink_level_;
};

Result<PitchCells> SegmentMicrCharacterCells(const CellLayout& layout, double expected_pitch) {
  YELM_ASSIGN(const Vector<ChainGlyph> glyphs, layout.GlyphsOnLines(expected_pitch));
  const double pitch = MeanPitchOf(GapsBetween(glyphs, expected_pitch), expected_pitch);
  YELM_ASSIGN(Vector<PitchCells> chains, layout.BuildChains(glyphs, {pitch}));
  GapFiller filler(layout, pitch);
  for (int i = 1; i < Count(chains); ++i) filler.Join(chains[i - 1], chains[i]);

  const double trend = SpacingTrend(chains);
  PitchCells& last = chains.back();
  ExtendChain(last, Side::kRight, kMaxBlanksInLine,
              [&] { return filler.CellAfter(last.back(), EndGap(last, Side::kRight) + trend); });
  PitchCells& first = chains.front();
  // Going left follows the trend backwards, hence the minus: if gaps grow by 1 to the right and
  // the first is 38, the one before it is taken as 37.
  ExtendChain(first, Side::kLeft, kMaxBlanksInLine,
              [&] { return filler.CellBefore(first.front(), EndGap(first, Side::kLeft) - trend); });
  return Concatenated(chains);
}

}  // namespace

Result<PitchCells> RecognizeMicrCharacters(const UprightBand& band, int min_characters) {
  // The median glyph height, scaled by the font's ratio of pitch to height, gives the expected
  // pitch in the band's own pixels without knowing its resolution.
  YELM_ASSIGN(const BandGlyphs glyphs, FindBandGlyphs(band, kMicrSlot, min_characters));
  return SegmentMicrCharacterCells(CellLayout(band.image, glyphs, kMicrCells),
                                   glyphs.median_height * kMicrPitchInches / kMicrHeightInches);
}

}  // namespace yelm
