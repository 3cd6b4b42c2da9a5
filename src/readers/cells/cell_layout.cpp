/*
 * Turns the glyphs of a band into chains of evenly spaced character cells. GlyphsOnLines keeps the
 * glyphs that stand on the band's two lines; BuildChains links neighbours a whole number of
 * pitches apart, evens out short boxes and then puts a cell at each skipped pitch. Two adjoining
 * cells record the same gap, as after in one and before in the next, so code that adds a cell has
 * to set both. A unit is a tenth of the pitch.
 */
#include "readers/cells/cell_layout.h"

#include <cmath>

namespace yelm {
namespace {

constexpr int kMaxChains = 20;
constexpr double kSureGapSlack = 0.25;  // pitches

}  // namespace

Result<Vector<ChainGlyph>> CellLayout::GlyphsOnLines(double pitch) const {
  if (ToPixel(pitch) < 1) return kDegenerate;
  // This is 1.5 units, or 6 pixels for a pitch of 40. A weak reading below does not drop the
  // glyph; it just leaves it to the stricter spacing test in PitchesBetween.
  const double tolerance = 1.5 * (pitch / 10);
  Vector<ChainGlyph> kept;
  for (const Rect& box : glyphs_.boxes) {
    const int anchor = AnchorOf(box);
    if (std::abs(glyphs_.top.At(anchor) - box.top) > tolerance) continue;
    if (std::abs(glyphs_.bottom.At(anchor) - box.bottom) > tolerance) continue;
    YELM_ASSIGN(const CharacterReading reading, RecognizeCharacter(style_.slot, band_, box));
    kept.push_back({box, anchor, reading.margin() > kSureMargin});
  }
  return kept;
}

// The glyph's own box, except where that reaches well beyond a character's: there something clings to it.
Rect CellLayout::SetCellSearchWindow(const ChainGlyph& glyph, double unit) const {
  // Pitch 40 gives a unit of 4 and a margin of 6. If cells are not centred and the anchor is 200,
  // the usual left edge is 168: an own edge of 165 is kept, while 160 gives way to 168.
  const int margin = ToPixel(1.5 * unit);
  const auto near_edge = [&](double usual, int own) { return ToPixel(usual) - margin < own ? own : ToPixel(usual); };
  const auto far_edge = [&](double usual, int own) { return ToPixel(usual) + margin > own ? own : ToPixel(usual); };
  return {near_edge(glyph.anchor - (centred() ? 4 : 8) * unit, glyph.box.left),
          near_edge(glyphs_.top.At(glyph.anchor), glyph.box.top),
          centred() ? far_edge(glyph.anchor + 4 * unit, glyph.box.right) : glyph.anchor,
          far_edge(glyphs_.bottom.At(glyph.anchor), glyph.box.bottom)};
}

// 0 when they are not of one chain.
int CellLayout::PitchesBetween(const ChainGlyph& first, const ChainGlyph& second, double pitch) const {
  // At pitch 40 a gap of 87 misses 80 by more than 4, but as 2.175 pitches it still counts as two
  // if both glyphs are sure. A pitch of zero or less matches nothing.
  const int gap = second.anchor - first.anchor;
  for (int pitches = 1; pitches <= style_.max_gap_pitches; ++pitches) {
    if (std::abs(gap - pitches * pitch) < pitch / 10) return pitches;
    if (first.sure && second.sure && pitch > 0 && std::abs(gap / pitch - pitches) < kSureGapSlack) return pitches;
  }
  return 0;
}

// Lengthens inner cells that fall well short of the rows both neighbours cover, and shortens none.
// It has to run before missing cells are added, because it reads from the gaps how near the
// neighbours are.
void CellLayout::EvenOutHeights(PitchCells& chain) const {
  for (int i = 1; i + 1 < Count(chain); ++i) {
    if (chain[i].before.pitches + chain[i].after.pitches > 3) continue;
    const Rect& before = chain[i - 1].box;
    const Rect& after = chain[i + 1].box;
    const double slack = (before.bottom - before.top + after.bottom - after.top) * style_.height_slack / 2;
    const Span shared = before.rows().ClippedTo(after.rows());
    Rect& box = chain[i].box;
    if (box.top - shared.first > slack) box.top = shared.first;
    if (shared.last - box.bottom > slack) box.bottom = shared.last;
  }
}

PitchCells CellLayout::WithMissingCells(const PitchCells& chain, const PitchModel& pitch) const {
  PitchCells full = {chain.front()};
  for (int i = 1; i < Count(chain); ++i) {
    const CellGap gap = chain[i].before;
    const CellGap share{gap.pixels / gap.pitches, 1};
    const auto append = [&](PitchCell cell) {
      // Sets the single-pitch gap on both sides of the join; for chain[i] it replaces the wide
      // gap.
      full.back().after = cell.before = share;
      full.push_back(cell);
    };
    for (int missing = 1; missing < gap.pitches; ++missing) {
      const int previous = full.back().anchor;
      // Measured from the chain's own cell and multiplied before the integer division: 100 pixels
      // over 3 pitches put cells at 33 and 66, and remainders do not add up.
      const int anchor = chain[i - 1].anchor + gap.pixels * missing / gap.pitches;
      const double unit = pitch.At(anchor) / 10;
      const auto span = [&](int from, double units_from, double units_to) {
        return Span{ToPixel(from + units_from * unit), ToPixel(anchor + units_to * unit)};
      };
      const Span columns = centred() ? span(anchor, -3, 3) : span(anchor, -7, 0);
      const Span limits = centred() ? span(previous, 4.5, 5.5) : span(previous, 1, 2);
      append(MakeCell({anchor, columns, {limits, unit, InkLevelOf(unit)}}, {chain[i - 1], chain[i]}));
    }
    append(chain[i]);
  }
  return full;
}

Result<Vector<PitchCells>> CellLayout::BuildChains(std::span<const ChainGlyph> glyphs, const PitchModel& pitch) const {
  Vector<PitchCells> chains;
  bool open = false;
  // At the limit a chain in progress is still completed, but no new one starts.
  for (int i = 1; i < Count(glyphs) && (open || Count(chains) < kMaxChains); ++i) {
    const double local_pitch = pitch.At(glyphs[i].anchor);
    const auto cell_of = [&](const ChainGlyph& glyph) {
      return PitchCell{SetCellSearchWindow(glyph, local_pitch / 10), glyph.anchor};
    };
    const CellGap gap{glyphs[i].anchor - glyphs[i - 1].anchor, PitchesBetween(glyphs[i - 1], glyphs[i], local_pitch)};
    // A chain starts once a pair has linked, so it has at least two glyphs. They must come in
    // rising anchor order, since a gap of zero or less links nothing.
    if (gap.pitches > 0 && !open) chains.push_back({cell_of(glyphs[i - 1])});
    open = gap.pitches > 0;
    if (!open) continue;
    chains.back().back().after = gap;
    chains.back().emplace_back(cell_of(glyphs[i])).before = gap;
  }
  if (chains.empty()) return kDegenerate;
  for (PitchCells& chain : chains) {
    EvenOutHeights(chain);
    chain = WithMissingCells(chain, pitch);
  }
  return chains;
}

PitchCell CellLayout::MakeCell(const CellWindow& window, std::initializer_list<PitchCell> neighbours) const {
  double above = 0;
  double below = 0;
  for (const PitchCell& neighbour : neighbours) {
    above = std::max(above, glyphs_.top.At(neighbour.anchor) - neighbour.box.top);
    below = std::max(below, neighbour.box.bottom - glyphs_.bottom.At(neighbour.anchor));
  }
  const double unit = window.search.unit;
  // The cell goes past each line as far as the neighbour that does so most, up to one unit; if
  // none does, it starts out on the line.
  PitchCell cell{{window.columns.first, ToPixel(glyphs_.top.At(window.anchor) - std::min(above, unit)),
                  window.columns.last, ToPixel(glyphs_.bottom.At(window.anchor) + std::min(below, unit))}};
  style_.fit_to_ink(band_, window.search, cell);
  // The fit may have changed the box, so the anchor is taken from the result.
  cell.anchor = AnchorOf(cell.box);
  return cell;
}

Vector<CellGap> GapsBetween(std::span<const ChainGlyph> glyphs, double expected_pitch) {
  Vector<CellGap> gaps;
  for (int i = 1; i < Count(glyphs); ++i) {
    const int pixels = glyphs[i].anchor - glyphs[i - 1].anchor;
    // Rounds to the nearest count: at pitch 40, 87 pixels give 107 / 40 = 2, and fewer than 20
    // give 0. As the divisor, the pitch must come to at least one pixel.
    gaps.push_back({pixels, (pixels + TruncToInt(expected_pitch / 2)) / ToPixel(expected_pitch)});
  }
  return gaps;
}

double MeanPitchOf(std::span<const CellGap> gaps, double expected_pitch) {
  PitchMean mean;
  for (const CellGap gap : gaps) mean.Add(gap.pixels, gap.pitches);
  return mean.ValueOr(expected_pitch);
}

bool AttachCell(PitchCells& chain, Side end, PitchCell cell) {
  const int distance = cell.anchor - EndCell(chain, end).anchor;
  const CellGap gap{end == Side::kLeft ? -distance : distance, 1};
  // The gap is positive outwards at either end, so a cell level with the end or inside it is
  // refused and the chain stays as it was.
  if (gap.pixels <= 0) return false;
  if (end == Side::kLeft) {
    // Must precede the insertion, after which front() would be the new cell.
    chain.front().before = cell.after = gap;
    chain.insert(chain.begin(), cell);
  } else {
    chain.back().after = cell.before = gap;
    chain.push_back(cell);
  }
  return true;
}

PitchCells Concatenated(std::span<const PitchCells> chains) {
  PitchCells cells;
  // No gap is set where two chains meet; the cells there keep their own before and after.
  for (const PitchCells& chain : chains) cells.insert(cells.end(), chain.begin(), chain.end());
  return cells;
}

}  // namespace yelm
