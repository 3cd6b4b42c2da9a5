// Evens out the light on a photographed page, in a grey or colour image.
#pragma once

#include <optional>

#include "core/image.h"
#include "pagegeom/fits/robust_fit.h"

namespace yelm {

// The level of the paper, for each channel.
struct IlluminationModel {
  std::array<QuadraticSurface, 3> surfaces{};
  std::array<double, 3> means{};
};

// From one sample in each square block of the page. Nothing when too little paper shows.
Result<std::optional<IlluminationModel>> EstimateIlluminationModel(ImageView image, const Tetragon& page,
                                                                   int block_side);
// Takes `percent` of the paper's deviation from its mean out of every pixel.
void ApplyIlluminationCorrection(int percent, const IlluminationModel& model, MutableImageView image);

// Spreads the page's levels over the whole range, unless the page has too little contrast to hold both ink and paper.
void StretchPageBrightness(const Tetragon& page, MutableImageView image);

}  // namespace yelm
