#pragma once

#include "core/image.h"

namespace yelm {

// Evens out the paper along a grey or colour band, binarizes it and turns it.
Result<Image> BinarizeLineImage(ImageView band, Turn turn);

}  // namespace yelm
