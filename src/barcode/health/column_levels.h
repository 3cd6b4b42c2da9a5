#pragma once

#include "barcode/health/health_settings.h"
#include "records/health_results.h"

namespace yelm {

// Scores the columns of an area of a grey or colour target: an uneven lamp lets the paper's level drift across them,
// and dirt on the sensor makes single ones jump. `threshold` separates ink from paper.
void MeasureHealthTargetScores(const HealthSettings& settings, ImageView image, uint8_t threshold, const Rect& area,
                               HealthResults& results);

}  // namespace yelm
