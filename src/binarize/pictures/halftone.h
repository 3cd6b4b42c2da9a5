#pragma once

#include "core/image.h"

namespace yelm {

struct HalftoneSettings {
  int PictureQuality = 5;  // from 1, dots of 4 x 4 pixels, to 5, dots of one
  int SliderPos = 50;      // pictures get lighter as this rises above the neutral position
  int SliderPosNeutral = 36;
};

// Replaces the pixels of a bitonal page that the index image marks as picture by dots made from the grey or colour
// source, and notes there which are black. kInvalidParameter unless the three images are of one size.
Status RenderPicturesAsHalftone(const HalftoneSettings& settings, ImageView source, MutableImageView page,
                                MutableImageView index_image);

}  // namespace yelm
