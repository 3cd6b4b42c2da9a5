// What the separation of a page into layers needs to know of it.
#pragma once

#include "binarize/pictures/picture_detection.h"
#include "records/binarize_settings.h"

namespace yelm {

struct TextAndPictures {
  Image bitonal;
  Pictures pictures;
};

// For a grey or colour image, with the default settings and automatic thresholds. One of high resolution is
// thresholded at a reduced size first.
Result<TextAndPictures> BinarizeForLayers(ImageView image, const BinarizeOverrides& overrides, bool high_resolution);

}  // namespace yelm
