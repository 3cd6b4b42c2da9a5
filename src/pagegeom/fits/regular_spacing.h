// Positions along a line that repeat at one pitch. They are given in ascending order.
#pragma once

#include <span>

#include "core/containers.h"
#include "core/geometry.h"

namespace yelm {

// Moves the positions onto the evenly spaced grid that most of them follow. False, with nothing moved, without one.
bool SnapToRegularGrid(std::span<int> positions);

struct SpacingChains {
  Vector<Span> chains;  // of indices
  double mean_spacing = 0;
};

// The runs of positions whose gaps lie within an eighth of the median gap, and within `allowed_gaps`.
SpacingChains FindRegularSpacingChains(std::span<const int> positions, Span allowed_gaps);

}  // namespace yelm
