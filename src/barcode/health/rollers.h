#pragma once

#include "barcode/health/thick_lines.h"
#include "records/health_results.h"

namespace yelm {

// Rollers that slip or wobble bend the thick lines, and make the labels, which are printed equally long, differ.
void MeasureHealthTargetRollers(const HealthSettings& settings, ImageView image, const ThickLines& lines,
                                const PerSide<double>& label_widths, HealthResults& results);

}  // namespace yelm
