#pragma once

#include "cleanup/holes/detection/hole_settings.h"
#include "records/page_detect_results.h"

namespace yelm {

struct HoleMask {
  Image image;            // black where the page is as dark as the backing, as deep inside as a hole can reach
  uint8_t threshold = 0;  // levels above the backing that count as dark
};

// For a grey or colour image.
HoleMask BuildHoleMask(const HoleDetectSettings& settings, ImageView image, const Tetragon& page,
                       const ScannerBkgInfo& backing);

}  // namespace yelm
