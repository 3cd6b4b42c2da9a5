// The grey levels that the first scan met, and the thresholds worth trying for them.
#pragma once

#include <array>

#include "core/containers.h"

namespace yelm::engine {

struct OKU_Histogram {
  std::array<int, 256> counts{};

  bool computed = false;  // the counts are final, and the rest is set
  int largest_count = 0;
  Vector<int> levels;  // those present
  int mean = 0;

  bool has_two_levels() const { return levels.size() == 2; }
};

void OKU_ComputeHistogram(OKU_Histogram& histogram);
// `threshold`, unless the image has just two levels and it does not lie between them.
int OKU_TwoLevelThreshold(const OKU_Histogram& histogram, int threshold);
// Ever farther from the start threshold, leaving out those that would show nothing new.
Vector<int> OKU_ListHistogramThresholds(const OKU_Histogram& histogram);

}  // namespace yelm::engine
