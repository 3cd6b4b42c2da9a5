// Turns the measured colour of the scanner's backing into the range of colours that may be painted over.
#pragma once

#include "records/page_detect_results.h"
#include "records/scanner_background_settings.h"

namespace yelm {

// Whether painting would be unsafe: the backing is not dark and even, or the page has its colour.
bool ScannerFillBlocked(const ScannerBkgDetectSettings& settings, const ScannerBkgInfo& backing, Bgr page_color);

// White where the backing shows. Empty for a bitonal image, and for a backing whose blue is not dark.
Result<Image> BuildScannerBackgroundMask(const ScannerBkgDetectSettings& settings, ImageView image,
                                         const ScannerBkgInfo& backing);

struct MaskSource {
  ScannerBkgDetectSettings settings;
  ImageView image;
  ScannerBkgInfo backing;
};
// For the front and the back of a sheet. A bitonal front leaves both without a mask.
Result<std::array<Image, 2>> BuildScannerBackgroundMask(const MaskSource& front, const MaskSource& back);

}  // namespace yelm
