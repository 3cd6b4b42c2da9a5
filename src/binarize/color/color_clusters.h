// A colour page at half its size, with its colours gathered into clusters.
#pragma once

#include "binarize/color/color_detection.h"
#include "imaging/color/dominant_colors.h"

namespace yelm {

inline constexpr uint8_t kNoCluster = 255;

// Of a cluster's mean.
double LuminanceOf(const ColorClusterRecord& cluster);
double SpreadOf(const ColorClusterRecord& cluster);

struct ClusteredPage {
  Vector<Span> rows;  // the page's columns
  Image clusters;     // of each pixel's colour; kNoCluster outside the page
  Image counted;      // the same, but kNoCluster where the colour is not to be trusted
  Vector<ColorClusterRecord> colors;
  int pixel_count = 0;  // those in the page and not on an edge

  void ForEachPixel(auto visit) const {
    for (int y = 0; y < Count(rows); ++y) {
      for (int x = rows[y].first; x <= rows[y].last; ++x) visit(x, y);
    }
  }
};

ClusteredPage BuildColorClusters(ImageView image, Tetragon outline, const ColorDetectSettings& settings);

}  // namespace yelm
