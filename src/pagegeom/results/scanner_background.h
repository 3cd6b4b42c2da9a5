// Turns the measured colour of the scanner's backing into the range of colours that may be painted over.
#pragma once

#include "records/page_detect_results.h"
#include "records/scanner_background_settings.h"

namespace yelm {

// Whether painting would be unsafe: the backing is not dark and even, or the page has its colour.
bool ScannerFillBlocked(const ScannerBkgDetectSettings& settings, const ScannerBkgInfo& backing, Bgr page_color);

}  // namespace yelm
