// The colours of the paper around a hole.
#pragma once

#include "core/containers.h"
#include "core/image.h"

namespace yelm {

struct Disc {
  PixelPoint centre;
  int radius = 0;
};

struct LocalColor {
  Bgr color{};  // three equal bytes unless the image has colour
  int count = 0;

  // For a pixel of a grey or colour image.
  bool Matches(ImageView image, PixelPoint at) const;
};

// The commonest first; never empty.
using LocalColors = Vector<LocalColor>;

// From what lies inside `paper` and up to `reach` pixels from the centre, but outside the disc. A bitonal image has one
// colour.
LocalColors EstimateLocalBackground(ImageView image, const Tetragon& paper, Disc disc, int reach, int max_colors);

}  // namespace yelm
