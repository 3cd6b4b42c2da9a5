// Makes the straightened and cropped image of a page.
#pragma once

#include "records/page_detect_results.h"
#include "records/scanner_background_settings.h"

namespace yelm {

struct DeskewSettings {
  int method = 2;  // see InterpolationOfMethod
  std::optional<GammaTable> gamma;
  bool fast_rotation = false;  // turn blue and red at half size
  int target_dpi = 0;
  bool background_fill = false;
  bool auto_crop = false;
  bool fill_with_scanner_background = true;  // else with `fill_color`
  Bgr fill_color{};
};

// The result has the page's format and the target resolution.
Result<Image> DeskewImage(const DeskewSettings& settings, ImageView page, const PageDetectResults& detected);

}  // namespace yelm
