/*
 * Finds the colour of the paper and stretches each channel until that colour is white. A coarse
 * grid of pixels fills a colour histogram, its peaks become clusters, and the brightest neutral
 * cluster of sufficient area is taken as paper. The image is written to only after the search has
 * succeeded.
 */
#include "docout/layers/paper_white.h"

#include "core/arithmetic.h"
#include "docout/layers/color_peaks.h"
#include "imaging/channel_dispatch.h"
#include "imaging/color/color_distance.h"
#include "imaging/color/conversions.h"
#include "imaging/color/level_counts.h"

namespace yelm {
namespace {

constexpr int kSampleStep = 4;  // pixels
// Also the label of a cell that belongs to no cluster.
constexpr int kClusterLimit = 50;
constexpr NeutralLimits kPaperTints{.upper = 224, .lower = 164, .margin = 16};

struct SampledCluster {
  int64_t samples = 0;
  std::array<int64_t, 3> class_sums{};

  Bgr color() const {
    // Divides by samples, so clusters without any must be dropped before their colour is asked
    // for.
    const auto mean = [&](int channel) { return static_cast<uint8_t>((8 * class_sums[channel] + 4) / samples); };
    return {mean(kBlue), mean(kGreen), mean(kRed)};
  }
};

// The largest first.
Vector<SampledCluster> SampleClusters(ImageView image) {
  Vector<int> counts(kCubeCells);
  for (int y = kUnsampledMargin; y < image.height() - kUnsampledMargin; y += kSampleStep) {
    for (int x = kUnsampledMargin; x < image.width() - kUnsampledMargin; x += kSampleStep) {
      ++counts[CubeCellOf(image.pixel(x, y), image.channels())];
    }
  }
  const Vector<int> labels = LabelHistogramPeaks(counts, kClusterLimit);
  Vector<SampledCluster> clusters(kClusterLimit);
  for (int cell = 0; cell < kCubeCells; ++cell) {
    if (labels[cell] == kClusterLimit) continue;
    SampledCluster& cluster = clusters[labels[cell]];
    cluster.samples += counts[cell];
    for (const int c : {kBlue, kGreen, kRed}) cluster.class_sums[c] += int64_t{counts[cell]} * ClassesOf(cell)[c];
  }
  std::erase_if(clusters, [](const SampledCluster& cluster) { return cluster.samples < kLeastClusterSamples; });
  StableSort(clusters, [](const SampledCluster& a, const SampledCluster& b) { return a.samples > b.samples; });
  return clusters;
}

std::optional<Bgr> FindPaperColor(ImageView image) {
  // One sample stands for 16 pixels: at 300 x 300 dpi a square inch has 5625 samples, and a
  // cluster needs more than that.
  const int64_t samples_per_square_inch = int64_t{image.x_dpi()} * image.y_dpi() / Square(kSampleStep);
  std::optional<Bgr> paper;
  for (const SampledCluster& cluster : SampleClusters(image)) {
    const Bgr color = cluster.color();
    if (cluster.samples <= samples_per_square_inch || !IsNeutralColor(color, kPaperTints)) continue;
    // Of equally bright colours the one from the larger cluster stays, as it comes first.
    if (!paper || kLuminanceWeights.SumOf(color.data()) > kLuminanceWeights.SumOf(paper->data())) paper = color;
  }
  return paper;
}

}  // namespace

void BalancePaperWhite(MutableImageView image) {
  const std::optional<Bgr> paper = image.is_bitonal() ? std::nullopt : FindPaperColor(image);
  // A channel at zero could not be scaled up to white, and the division below would fail.
  if (!paper || std::ranges::min(*paper) == kBlack) return;
  for (int channel = 0; channel < ColorChannelsOf(image); ++channel) {
    LevelTable table{};
    for (int level = 0; level < Count(table); ++level) {
      // For a paper level of 240, level 240 becomes 255 and 120 becomes 127, while 250 would pass
      // 255 and is clamped.
      table[level] = ClampToByte(TruncToInt(255.0 / (*paper)[channel] * level));
    }
    for (int y = 0; y < image.height(); ++y) {
      uint8_t* row = image.row(y);
      // Channels are interleaved, so stepping by their number stays within one of them.
      for (int i = channel; i < image.row_bytes(); i += image.channels()) row[i] = table[row[i]];
    }
  }
}

}  // namespace yelm
