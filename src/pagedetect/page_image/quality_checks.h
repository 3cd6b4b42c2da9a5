// Whether a photographed page is sharp and well exposed.
#pragma once

#include "records/page_detect_results.h"
#include "records/page_detect_settings.h"

namespace yelm {

struct EdgeCounts {
  int sharp = 0;
  int blurry = 0;
};

struct CellSharpness {
  EdgeCounts along_rows;
  EdgeCounts along_columns;
  bool blank = false;  // too few edges to judge
  int blur_percent = 0;
  bool blurry = false;
  bool over = false;
  bool under = false;  // noisy, as a camera's picture gets in poor light
};

CellSharpness MeasureCellSharpness(const QualityCheckSettings& settings, ImageView gray, const Tetragon& cell);

// Sets the blur and saturation fields of the results; all to 0 unless a check is switched on. kInvalidParameter for a
// bitonal image.
Status PreviewQualityChecks(const QualityCheckSettings& settings, ImageView image, const Tetragon& page,
                            PageDetectResults& results);

}  // namespace yelm
