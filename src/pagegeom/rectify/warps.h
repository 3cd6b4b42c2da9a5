// Warps a grey or colour photo so that its page becomes a rectangle. The result has the photo's size and format. A
// position of the area that cannot be mapped ends the warp with kDegenerate.
#pragma once

#include <functional>

#include "core/image.h"
#include "core/progress.h"
#include "pagegeom/maps/point_maps.h"

namespace yelm {

struct WarpCanvas {
  Size area;                     // drawn from the top left
  Bgr fill{};                    // beyond that area, and wherever the photo has nothing to show
  Progress* progress = nullptr;  // told of two steps once the pixels are done
  // When set, the positions of the area that the photo has nothing to show take this colour instead of `fill`. It is
  // asked for once, at the first of them, so that a colour that has to be measured is measured only where it shows.
  std::function<Bgr()> fill_outside_photo;
};

Result<Image> RectifyTetragonByCurves(ImageView photo, const TetragonSides& sides, const Tetragon& target,
                                      const WarpCanvas& canvas);
Result<Image> RectifyTetragonByHomography(ImageView photo, const Homography& upright_to_photo,
                                          const WarpCanvas& canvas);
// `target` is where `upright_to_photo` takes the page's corners from.
Result<Image> RectifyTetragonByHomographyAndCurves(ImageView photo, const PhotographedPage& page,
                                                   const Tetragon& target, const Homography& upright_to_photo,
                                                   const WarpCanvas& canvas);

}  // namespace yelm
