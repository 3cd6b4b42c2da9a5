// Warps a grey or colour photo so that its page becomes a rectangle. The result has the photo's size and format.
#pragma once

#include "core/image.h"
#include "pagegeom/maps/point_maps.h"

namespace yelm {

struct WarpCanvas {
  Size area;   // drawn from the top left
  Bgr fill{};  // beyond that area, and wherever the photo has nothing to show
};

Image RectifyTetragonByCurves(ImageView photo, const TetragonSides& sides, const Tetragon& target,
                              const WarpCanvas& canvas);
Image RectifyTetragonByHomography(ImageView photo, const Homography& upright_to_photo, const WarpCanvas& canvas);
Image RectifyTetragonByHomographyAndCurves(ImageView photo, const PhotographedPage& page,
                                           const Homography& upright_to_photo, const WarpCanvas& canvas);

}  // namespace yelm
