// The colour and the levels of what lies inside an outline, mostly from a grid of samples `step` pixels apart.
// Wherever colour counts as grey, it does so by kAnalysisWeights.
#pragma once

#include <optional>

#include "core/containers.h"
#include "imaging/color/level_counts.h"

namespace yelm {

// The commonest colour other than black, `margin` 300ths of an inch inside the outline. Colours are first sorted into
// `levels` classes a channel. Grey and bitonal images give three equal bytes.
Bgr BuildHistogramInShrunkTetragon(ImageView image, const Tetragon& outline, int margin, int step = 8, int levels = 32);

// The percentages of the samples that are left beyond the low and the high level.
struct TailPercentages {
  double low = 0;
  double high = 0;
};

// Without samples there is neither a low nor a high level.
struct LevelSummary {
  std::optional<uint8_t> low;
  std::optional<uint8_t> high;
  uint8_t mode = 0;
};

// Over the samples of all channels; the mode is the highest peak of any one. A bitonal image has no samples.
LevelSummary ComputeChannelPercentilesInTetragon(ImageView image, const Tetragon& outline, int step,
                                                 TailPercentages tails);
// `margin` is in pixels.
LevelSummary BuildGrayHistogramInTetragon(ImageView image, const Tetragon& outline, int margin, int step,
                                          TailPercentages tails);

// Bitonal images of the sampled one's size, or empty. A sample counts when the eight pixels of its byte are all white
// in the first and all black in the second.
struct SampleMasks {
  ImageView white;
  ImageView black;
};
// For a grey image. These replace `counts`; low and high are the outermost levels that occur.
LevelSummary BuildMaskedGrayHistogramInTetragon(ImageView gray, const Tetragon& outline, SampleMasks masks, int step,
                                                LevelCounts& counts);
uint8_t FindModeInMaskedTetragon(ImageView gray, const Tetragon& outline, SampleMasks masks, int step,
                                 LevelCounts& counts);

// One bitonal image for each threshold, black where a pixel inside the outline is below it.
// kInvalidParameter: a bitonal source.
Result<Vector<Image>> BinarizeTetragonAtThresholds(ImageView image, const Tetragon& outline, ByteSpan thresholds);

}  // namespace yelm
