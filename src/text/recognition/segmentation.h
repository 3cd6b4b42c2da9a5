// Cuts the components of a line into pieces of about one character.
#pragma once

#include "imaging/bitonal/components.h"
#include "records/text_lines.h"

namespace yelm {

struct GlyphSegment {
  Rect box;
  Vector<const Component*> members;  // those of a segment that was cut reach beyond its box
  PrincipalAxis axis;                // of the largest
};

// A segment on its own, so that its neighbours cannot reach into its box. Coordinates are those of the page.
class SegmentInk {
 public:
  explicit SegmentInk(const GlyphSegment& segment);

  ImageView image() const { return image_; }
  Rect InImage(const Rect& part) const { return part.Shifted(-box_.left, -box_.top); }

  int BlackInColumn(int x) const { return column_counts_[x - box_.left]; }
  // The column with the least black within `range` of the centre: the nearest of equals, and of those the left one.
  int SearchCutColumn(int centre, int range) const;
  // These columns of the segment, without the white rows at their top and bottom.
  Rect ShrinkCellVertically(Span columns) const;

 private:
  Rect box_;
  Image image_;
  Vector<int> column_counts_;
};

struct CellHeights {
  int median = 0;
  int typical = 0;  // the 80th percentile: about that of a capital
};

struct SegmentedLine {
  Vector<GlyphSegment> segments;  // from left to right; they point into the components
  CellHeights heights;
};

// `components` are those found in `box`, the line's own. Measures the line's stroke width if it has none.
SegmentedLine SegmentLine(const ComponentSet& components, const Rect& box, TextLineRecord& line);

}  // namespace yelm
