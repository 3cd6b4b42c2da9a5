// The health target: four Code 39 labels, one along each side and each facing outwards, around two thick diagonal
// lines.
#pragma once

#include "barcode/health/health_settings.h"
#include "records/health_results.h"

namespace yelm {

// Leaves `results` alone when the image shows no target.
Status AnalyzeHealthTarget(const HealthSettings& settings, ImageView image, HealthResults& results);

}  // namespace yelm
