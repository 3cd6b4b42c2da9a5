// The places inside a page where the image turns brighter, on a grid of blocks of 4 by 4 pixels.
#pragma once

#include "core/containers.h"
#include "core/image.h"

namespace yelm {

// Each edge lies at `x` along its own direction and at `y` across it, in blocks.
struct BlockEdges {
  Size grid;
  Vector<PixelPoint> horizontal;  // brighter than the block above
  Vector<PixelPoint> vertical;    // brighter than the block to the left
};

// Keeps `inset` pixels from the image's top and bottom, and passes over rows of `area` no longer than twice that.
// `threshold` is in levels, and does not apply to a bitonal image.
BlockEdges CollectBlockEdges(ImageView image, const Tetragon& area, int inset, int threshold);

}  // namespace yelm
