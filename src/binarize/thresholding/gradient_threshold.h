// Thresholding that keeps thin and faint strokes on an uneven ground: near an edge a pixel is compared with its
// surroundings, and elsewhere with one level for the whole image.
#pragma once

#include "core/image.h"

namespace yelm {

struct GradientThresholds {
  int gradient = 0;          // half the sum of the gradients in 5 x 5 pixels above which the middle one is near an edge
  int brightness = 0;        // away from edges, the brightest level that is black
  int local_contrast = 128;  // 128 cuts half way between the darkest and the brightest neighbour; more makes more black
};

// What a DecisionMap says of each pixel.
inline constexpr uint8_t kAwayFromEdges = 0;
inline constexpr uint8_t kDarkSideOfEdge = 128;
inline constexpr uint8_t kLightSideOfEdge = 255;
using DecisionMap = Image;

// For a grey image of any size; its three outermost rows and columns are never near an edge. `decisions`, if given, is
// a grey image of the same size, and all of it is written.
Image BinarizeByGradient(ImageView gray, const GradientThresholds& thresholds, MutableImageView decisions = {});

}  // namespace yelm
