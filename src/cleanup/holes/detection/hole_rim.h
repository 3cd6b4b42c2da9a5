// The rim of a hole, as seen from its middle.
#pragma once

#include "cleanup/holes/detection/hole_profiles.h"

namespace yelm {

inline constexpr int kRayCount = 64;

// The direction of a ray, half a pixel long.
Point HalfStepOf(int ray);

// For each ray that meets white, the last black pixel before it. The rays set out `start` half steps from the centre.
Vector<PixelPoint> CollectHoleEdgePoints(ImageView mask, const HoleEntry& hole, int start,
                                         const ExcludedColumns& excluded);

// Of at least one point.
Rect BoxAround(std::span<const PixelPoint> points);

}  // namespace yelm
