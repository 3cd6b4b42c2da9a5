// The highs and lows of one-dimensional profiles.
#pragma once

#include <span>

#include "core/containers.h"

namespace yelm {

struct ProfileExtreme {
  int value = 0;
  int index = 0;
};

// Walks from `from` to `to`, both included and in either direction, for the first value that beats `start` by most.
ProfileExtreme FindMaxInRange(std::span<const int> values, int from, int to, ProfileExtreme start);
ProfileExtreme FindMinInRange(std::span<const int> values, int from, int to, ProfileExtreme start);

// Raises `target` to the source's values that are below `level` but within 4 x `level` places of one that is not, less
// one for every four places in between.
void SpreadBelowLevel(ByteSpan source, std::span<uint8_t> target, int level);

}  // namespace yelm
