#pragma once

#include <vector>

#include "networks/network.h"

namespace yelm::train {

using Blob = std::vector<uint8_t>;

// The header's counts follow from the layers.
Blob WriteBlob(std::array<int32_t, 3> input_shape, std::string_view classes, const std::vector<NetworkLayer>& layers,
               const std::vector<int16_t>& weights);

// Sixteen filters: Hermite functions up to the third order in each direction, under a Gaussian of `width` cells. They
// are orthonormal, and paired so that a quarter turn of the glyph only moves and negates features.
Blob DesignPreprocessing(double width);

}  // namespace yelm::train
