// Colour images as three grey ones.
#pragma once

#include <array>
#include <span>

#include "core/image.h"

namespace yelm {

// Indexed by kBlue, kGreen and kRed.
using ColorPlanes = std::array<Image, 3>;

ColorPlanes SplitColorPlanes(ImageView color);
// The planes must be of one size.
Image MergeColorPlanes(ImageView blue, ImageView green, ImageView red, PixelFormat format = PixelFormat::kBgr);
// Blue and red have half the size of green, rounded either way.
Image MergeColorPlanesHalfChroma(ImageView blue, ImageView green, ImageView red,
                                 PixelFormat format = PixelFormat::kBgr);

inline constexpr int kPlaneStripRows = 128;
struct PlaneStrip {
  ImageView red;
  ImageView green;
  ImageView blue;
};
// Fills a colour image from strips of kPlaneStripRows rows. kInvalidParameter: too many or too few strips.
Status AssemblePlaneStrips(std::span<const PlaneStrip> strips, bool bottom_up, MutableImageView color);

}  // namespace yelm
