// Pictures of things that are not pictures.
#pragma once

#include "core/image.h"

namespace yelm {

// A colour for each class code of a grey map: white for 255, which is no class, and black for an unknown one.
Image RenderClassMapImage(ImageView classes);

// Paints the pixels of a colour image at which two bitonal images of its size differ.
void RenderBitonalDifference(MutableImageView color, ImageView first, ImageView second, Bgr where_first_is_white,
                             Bgr where_first_is_black);

}  // namespace yelm
