#pragma once

#include "core/image.h"

namespace yelm {

struct ColorDropoutSettings {
  int cluster_distance = 2;  // cells of the colour cube
  int step_inside = 75;      // 300ths of an inch along the image's edges in which the colour is not looked for
  int strength = 50;         // percent
};

// Whitens the main printed colour of a grey or colour page, all saturated colours and all light pixels. Dark neutral
// print keeps its values.
Status DropOutColors(const ColorDropoutSettings& settings, Image& image);

}  // namespace yelm
