/*
 * Splits a colour cube's histogram into clusters: the free cell with the heaviest surroundings
 * becomes the next peak and claims cells around it.
 */
#include "docout/layers/color_peaks.h"

namespace yelm {

Vector<int> LabelHistogramPeaks(std::span<const int> counts, int limit) {
  Vector<int> free_weights(kCubeCells);  // of each unlabelled cell with its neighbours
  for (int cell = 0; cell < kCubeCells; ++cell) {
    if (counts[cell] > 0) ForEachCellAround(cell, 1, [&](int next) { free_weights[next] += counts[cell]; });
  }
  Vector<int> labels(kCubeCells, limit);
  for (int label = 0; label < limit; ++label) {
    const auto peak = std::ranges::max_element(free_weights);
    if (*peak == 0) break;
    const auto claim = [&](int cell) {
      labels[cell] = label;
      // Without weight, a claimed cell cannot be chosen as a later peak.
      free_weights[cell] = 0;
    };
    ForEachCellAround(static_cast<int>(peak - free_weights.begin()), 2, [&](int cell) {
      if (labels[cell] != limit) return;
      claim(cell);
      // Only free cells with lower counts follow, so a cluster spreads downhill from here.
      ForEachCellAround(cell, 1, [&](int next) {
        if (labels[next] == limit && counts[next] < counts[cell]) claim(next);
      });
    });
  }
  return labels;
}

}  // namespace yelm
