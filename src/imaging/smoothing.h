// Moving averages and medians of one-dimensional profiles, over windows of 2 x half_width + 1 values.
#pragma once

#include <cstdint>
#include <span>

#include "core/containers.h"

namespace yelm {

// Rounded; towards the ends the window shrinks so that it stays centred.
Bytes SmoothBytesMovingAverage(ByteSpan values, int half_width);
Vector<int> SmoothIntsMovingAverage(std::span<const int> values, int half_width);

// The ends repeat the nearest full window's median; a profile no longer than the window stays as it is.
Bytes SmoothBytesMovingMedian(ByteSpan values, int half_width);
Vector<int> SmoothIntsMovingMedian(std::span<const int> values, int half_width);

}  // namespace yelm
