// Finding the edges in one grey image: the page's weighted grey or one of its colour channels.
#pragma once

#include <array>

#include "binarize/thresholding/binarizer_setup.h"
#include "binarize/thresholding/edge_sensitivity.h"
#include "binarize/thresholding/gradient_threshold.h"
#include "binarize/thresholding/measured_area.h"

namespace yelm {

// Counts the differences between samples and their three neighbours to the right and below.
using ContrastHistogram = std::array<int64_t, 256>;
ContrastHistogram BuildContrastHistogram(ImageView gray, const MeasuredArea& area, int step);
int EstimateContrastFromHistogram(const BinarizeSettings& settings, Span allowed, const ContrastHistogram& histogram);

struct ChannelOptions {
  // Estimated unless it lies in 0 to 255. A fixed value is an edge level; with speck refinement it is a contrast that
  // the pass turns into its edge level before it uses it.
  int contrast = kAutomaticThreshold;
  Span allowed_contrast;
  bool darken_oversaturated = false;
};

struct ChannelEdges {
  int contrast = kAutomaticThreshold;  // the one that the pass reports
  EdgeSensitivity sensitivity;         // the one with which the edges were found
  ImageView sharp;                     // the input, or `darkened`
  ImageView levels;                    // in which the edges were found: `sharp`, or `smoothed`
  DecisionMap decisions;
  Image dark_sides;  // bitonal
  Image darkened;
  Image smoothed;
};

// The result may borrow the pixels of `gray`.
Result<ChannelEdges> ThresholdChannelByContrast(const BinarizerSetup& setup, ImageView gray, const MeasuredArea& area,
                                                const ChannelOptions& options);

}  // namespace yelm
