// Following the left edge of an upright or leaning bar from row to row.
#pragma once

#include "barcode/linear/scan_context.h"

namespace yelm::linear {

inline constexpr int kUp = -1;
inline constexpr int kDown = 1;

// Where the edge that was at column `x` lies in row `y`: there, or two pixels to either side. Nothing when the six
// pixels around it are white.
std::optional<int> NextEdgeColumn(ImageView image, int x, int y);

// The rows, at most `limit`, over which a bar goes on beyond `start`; `tolerance` white rows in a row end it. `visit`
// gets the edge's point in each row that has one.
int FollowBarEdge(ImageView image, PixelPoint start, int direction, int limit, int tolerance, auto visit) {
  int length = 0;
  for (int rows = 1, x = start.x; rows <= limit && rows - length <= tolerance; ++rows) {
    const int y = start.y + direction * rows;
    if (const std::optional<int> edge = NextEdgeColumn(image, x, y)) {
      x = *edge;
      length = rows;
      visit(PixelPoint{x, y});
    }
  }
  return length;
}

inline int FollowBarEdge(ImageView image, PixelPoint start, int direction, int limit, int tolerance) {
  return FollowBarEdge(image, start, direction, limit, tolerance, [](PixelPoint /*edge*/) {});
}

// The first black column from `x` to `last`, or the one after `last`. Any of them may lie outside the image.
int FindBlack(ImageView image, int x, int last, int y);

}  // namespace yelm::linear
