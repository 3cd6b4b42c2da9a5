// Learns the backing from the corners of an image, some of which the page may cover.
#pragma once

#include "pagedetect/background/background_stats.h"

namespace yelm {

// The side of the square sampled in each corner, so that it holds the given number of windows.
int CornerWindowSide(int stats_bkg_corner_samples);

// For a grey or colour image, with the settings' offsets in pixels. Without a trustworthy corner the model comes from
// the configured thresholds (those of the edge map if `is_edge_map`), or is plain white or black.
BackgroundColourStats BuildBackgroundColourModel(ImageView image, bool is_edge_map, const PageDetectSettings& settings);

}  // namespace yelm
