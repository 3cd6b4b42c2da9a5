// The rules of one direction. Vertical ones are found as the horizontal rules of the transposed page.
#pragma once

#include "imaging/bitonal/runs.h"
#include "text/rules/graphic_line_finder.h"

namespace yelm {

// A stretch of a black run between the wide strokes that cross it.
struct LinePiece {
  int row = 0;
  Span columns;
  // An end is clean when it does not look like part of a character.
  bool start_clean = true;
  bool end_clean = true;
};

struct FoundLine {
  Rect box;
  int thickness = 0;
  bool is_long = false;
  Vector<LinePiece> pieces;
};

// The page as one direction sees it.
struct RuleView {
  Axis axis = Axis::kHorizontal;
  ImageView image;
  Image thickened;
  ShadeRuns runs;       // of the thickened image
  ShadeRuns long_runs;  // too long to be the cross-section of a rule in the other direction
  Vector<FoundLine> lines;

  PixelPoint OnPage(int x, int y) const { return axis == Axis::kHorizontal ? PixelPoint{x, y} : PixelPoint{y, x}; }
  Rect OnPage(const Rect& box) const { return axis == Axis::kHorizontal ? box : box.Transposed(); }
};

Result<RuleView> MakeRuleView(ImageView image, Axis axis, const FindLinesSettings& settings);
// Fills the lines of `view`; `across` is the other direction.
void FindRules(RuleView& view, const RuleView& across, const FindLinesSettings& settings);
// A short line between two long ones of the other direction is the wall of a table cell, and counts as long.
void PromoteConnectingLines(RuleView& view, const RuleView& across, const FindLinesSettings& settings);

}  // namespace yelm
