// From one edge position per scan line to the labelled points of a side.
#pragma once

#include "records/page_boundary.h"

namespace yelm {

inline constexpr int kLineNotSearched = -1;
inline constexpr int kLineWithoutEdge = -2;

// The edge's column in every row for left and right, and its row in every column for top and bottom.
using LineEdges = PerSide<Vector<int>>;
LineEdges UnsearchedLines(Size image);

struct EdgeCollection {
  Size image;
  Span lines;  // the scan lines; the outermost two serve only as neighbours
  int step = 1;
  Span extent;  // of the page along the lines
  int max_edge_jump_mult = 10;
};

// Each replaces two of the boundary's lists.
void CollectLeftRightEdgePoints(const EdgeCollection& collection, const LineEdges& edges, PageBoundary& boundary);
void CollectTopBottomEdgePoints(const EdgeCollection& collection, const LineEdges& edges, PageBoundary& boundary);

}  // namespace yelm
