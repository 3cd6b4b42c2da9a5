// The back of a sheet shows the front's outline mirrored left to right, and a little shifted.
#pragma once

#include "records/page_boundary.h"

namespace yelm {

// The side of the other face that is the same edge of the paper.
constexpr Side FacingSide(Side side) { return IsVertical(side) ? Opposite(side) : side; }

// From one face's image into the other's.
struct Mirror {
  int width = 0;
  int dx = 0;
  int dy = 0;

  Point operator()(Point point) const { return {width - (dx + point.x), dy + point.y}; }
  Tetragon operator()(const Tetragon& corners) const {
    const Mirror& mirror = *this;
    return {mirror(corners.top_right), mirror(corners.top_left), mirror(corners.bottom_right),
            mirror(corners.bottom_left)};
  }
};

inline Mirror MirrorOf(const PageBoundary& boundary) {
  return {boundary.mirror_width, boundary.mirror_dx, boundary.mirror_dy};
}

}  // namespace yelm
