// From a page to its layers and pictures.
#pragma once

#include "binarize/layer_binarization.h"
#include "docout/layers/page_layers.h"

namespace yelm {

// For a page of any format. kBadResolution: a resolution under 1.
Result<SeparatedPage> SeparatePageLayers(const CompressionProfile& profile, ImageView page);

Result<TextAndPictures> FindTextAndPictures(const CompressionProfile& profile, ImageView image);
// Whether more than half of what lies outside the pictures, which are black in the box mask, is black.
bool DetectInvertedPage(ImageView bitonal, ImageView box_mask);

}  // namespace yelm
