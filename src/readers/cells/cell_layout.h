// Lays cells over a band: chains of whole characters at the pitch, and cells for what lies between and beyond them.
// A unit is a tenth of the pitch.
#pragma once

#include "readers/cells/band_glyphs.h"
#include "readers/cells/ink_fit.h"

namespace yelm {

// What of a character keeps the pitch.
enum class CellAnchor { kCentre, kRightEdge };

struct CellStyle {
  CellAnchor anchor = CellAnchor::kCentre;
  int slot = 0;
  int max_gap_pitches = 2;  // within a chain
  double height_slack = 0;  // share of its neighbours' height by which a character may fall short of them
  InkFitter fit_to_ink = FitCellBoxToInk;
};

struct ChainGlyph {
  Rect box;
  int anchor = 0;
  bool sure = false;  // the network has no doubt of it
};

// The pitch along the band, which perspective may leave uneven.
struct PitchModel {
  double at_start = 0;
  double slope = 0;

  double At(int position) const { return slope * position + at_start; }
};

// Where a new cell is expected.
struct CellWindow {
  int anchor = 0;
  Span columns;
  InkSearch search;
};

constexpr int InkLevelOf(double unit) { return TruncToInt(0.75 * unit); }

class CellLayout {
 public:
  CellLayout(ImageView band, const BandGlyphs& glyphs, const CellStyle& style)
      : band_(band), glyphs_(glyphs), style_(style) {}

  ImageView band() const { return band_; }
  bool centred() const { return style_.anchor == CellAnchor::kCentre; }

  // Those that touch both lines. kDegenerate for a pitch under a pixel.
  Result<Vector<ChainGlyph>> GlyphsOnLines(double pitch) const;
  // Each has two cells or more, and one for every position. kDegenerate when there is none.
  Result<Vector<PitchCells>> BuildChains(std::span<const ChainGlyph> glyphs, const PitchModel& pitch) const;
  // Starts between the two lines, or as far beyond them as its neighbours reach, and is then fitted to the ink.
  PitchCell MakeCell(const CellWindow& window, std::initializer_list<PitchCell> neighbours) const;

 private:
  int AnchorOf(const Rect& box) const { return centred() ? (box.left + box.right) / 2 : box.right; }
  Rect SetCellSearchWindow(const ChainGlyph& glyph, double unit) const;
  int PitchesBetween(const ChainGlyph& first, const ChainGlyph& second, double pitch) const;
  void EvenOutHeights(PitchCells& chain) const;
  PitchCells WithMissingCells(const PitchCells& chain, const PitchModel& pitch) const;

  ImageView band_;
  const BandGlyphs& glyphs_;
  CellStyle style_;
};

// The gaps between neighbouring glyphs, in whole pitches of the expected size.
Vector<CellGap> GapsBetween(std::span<const ChainGlyph> glyphs, double expected_pitch);
double MeanPitchOf(std::span<const CellGap> gaps, double expected_pitch);

// The end of a chain is Side::kLeft or Side::kRight.
inline const PitchCell& EndCell(const PitchCells& chain, Side end) {
  return end == Side::kLeft ? chain.front() : chain.back();
}
inline int EndGap(const PitchCells& chain, Side end) {
  return end == Side::kLeft ? chain.front().after.pixels : chain.back().before.pixels;
}
// False, with the chain as it was, for a cell that does not lie beyond that end.
bool AttachCell(PitchCells& chain, Side end, PitchCell cell);

// Attaches what `next_cell` offers until that is nothing or `max_empty` cells in a row are empty. The empty cells at
// the very end are not kept.
void ExtendChain(PitchCells& chain, Side end, int max_empty, auto next_cell) {
  int empty = 0;
  while (empty < max_empty) {
    const std::optional<PitchCell> cell = next_cell();
    if (!cell || !AttachCell(chain, end, *cell)) break;
    empty = cell->empty ? empty + 1 : 0;
  }
  const auto first_empty = end == Side::kLeft ? chain.begin() : chain.end() - empty;
  chain.erase(first_empty, first_empty + empty);
}

PitchCells Concatenated(std::span<const PitchCells> chains);

}  // namespace yelm
