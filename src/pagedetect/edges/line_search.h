// The searches for the page's edges along one row or one column of a grey or colour image.
#pragma once

#include "pagedetect/background/background_stats.h"
#include "pagedetect/edges/edge_collection.h"

namespace yelm {

// Which pixels the row searches have found to lie beside the page. They mark a row only from its two ends, so a span
// per row is the whole map.
class OutsidePageMap {
 public:
  explicit OutsidePageMap(Size image) : inside_(image.height, Span{0, image.width - 1}) {}

  bool IsOutside(PixelPoint pixel) const { return !inside_[pixel.y].Contains(pixel.x); }
  // Marks what lies beyond `column`, towards the left or right side.
  void MarkBeyond(Side side, int row, int column) {
    (IsNearSide(side) ? inside_[row].first : inside_[row].last) = column;
  }

 private:
  Vector<Span> inside_;
};

// What the searches of one image share and carry from line to line.
struct EdgeSearchState {
  ImageView image;
  const PageDetectSettings& settings;
  PerSide<BackgroundColourStats> backgrounds;
  LineEdges edges;
  OutsidePageMap outside;  // stays blank with a local background search
  Span scan_rows;
  // The line on which the backing at the image's border was last measured afresh; 0 at the start of a pass.
  int last_local_stats_line = 0;
};

// Each enters the line's two edges, and answers false when it had been searched before or lies in a margin. The
// searches stop short of `inner_area`, if that is given.
bool FindLeftRightEdgesInRow(EdgeSearchState& state, int y, const Tetragon* inner_area, ByteSpan streaks);
bool FindTopBottomEdgesInColumn(EdgeSearchState& state, int x, const Tetragon* inner_area, ByteSpan streaks);

}  // namespace yelm
