#pragma once

#include <optional>
#include <span>

#include "core/image.h"
#include "imaging/color/color_distance.h"

namespace yelm {

// Differences are levels from a background colour.
struct BleachSettings {
  int cluster_distance = 2;       // cells of the colour cube
  int min_background_share = 15;  // percent of the page
  int max_brightness_difference = 50;
  int max_darkness_difference = 30;
  int max_channel_difference = 25;
  int co_occurrence_threshold = 50;  // percent; backgrounds that mingle more are one
  bool shading_removal = false;

  std::optional<Bgr> snap_color;  // for the main background
  bool snap_only_neutral = false;
  NeutralLimits neutral{224, 164, 16};
};

// Paints each background of a grey or colour page in one flat colour, in the whole image.
Status BleachBackground(const BleachSettings& settings, const Tetragon& outline, MutableImageView image);

// A grey image of the label of each pixel's cell in the colour cube; 255 where that has none.
Image MapImageToColorClasses(ImageView image, std::span<const int> labels);

}  // namespace yelm
