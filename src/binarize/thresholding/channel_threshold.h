// One full pass of binarization: the edges of the grey image and of chosen colour channels, a brightness threshold for
// what lies between them, and the cleaning of the result.
#pragma once

#include "binarize/thresholding/contrast_threshold.h"

namespace yelm {

// What is not fixed on the way into a pass is chosen by it. A contrast is fixed when it lies in 0 to 255, and then
// counts as an edge level (ChannelOptions).
struct BinarizeThresholds {
  int brightness = kAutomaticThreshold;
  int contrast = kAutomaticThreshold;
  std::array<int, 3> channel_contrasts{kAutomaticThreshold, kAutomaticThreshold, kAutomaticThreshold};  // as Bgr

  bool is_brightness_fixed() const { return brightness >= 0 && brightness <= 255; }
  bool is_contrast_fixed() const { return contrast >= 0 && contrast <= 255; }
};

struct BinarizedPass {
  Image bitonal;
  BinarizeThresholds thresholds;  // those used
  DecisionMap decisions;          // empty after the shortcuts for tiny images and fixed thresholds
};

// For a grey or colour image of at least 24 x 24 pixels. `page` has the page's own outline and masks of the image's
// size.
Result<BinarizedPass> BinarizeChannels(const BinarizerSetup& setup, ImageView image, const MeasuredArea& page,
                                       BinarizeThresholds thresholds);

}  // namespace yelm
