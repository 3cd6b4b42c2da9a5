// A photographed page is no rectangle, so its sides are fitted one by one, checked against each other and completed.
#pragma once

#include <optional>

#include "pagedetect/outline/scan_plan.h"
#include "pagegeom/maps/point_maps.h"
#include "records/page_detect_settings.h"

namespace yelm {

// Fits the points of one pass, and asks the plan for the scans that lack a side. Without a plausible outline the answer
// is empty, and the boundary may hold made-up points. kPageRejected when no finer pass can help and the settings want
// that reported.
Result<std::optional<PhotographedPage>> FitCameraOutline(Size image, int x_dpi, const PageDetectSettings& settings,
                                                         ScanPlan& plan, PageBoundary& boundary);

// Both boundaries hold the same points, in different coordinates.
void CopyPageBoundaryLabels(const PageBoundary& source, PageBoundary& target);
// Moves each side's crop line outwards until it encloses the usable points and the vertices.
void ComputeCropOffsets(const PageBoundary& boundary, TetragonSides& sides);

}  // namespace yelm
