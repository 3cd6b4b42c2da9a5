#pragma once

#include "docout/layers/page_layers.h"

namespace yelm {

// Layers for a page in which each block has up to two colours of text and two of paper, and its background colour.
// They cover only the blocks that need them.
Status BuildBlockLayers(const CompressionProfile& profile, ImageView snapped, SeparatedPage& page);

}  // namespace yelm
