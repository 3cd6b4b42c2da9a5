// The few colours that make up a region, as the peaks of its colour histogram.
#pragma once

#include <climits>
#include <span>

#include "core/containers.h"
#include "core/image.h"

namespace yelm {

// A colour cube has 32 classes of 8 levels for each channel, and blue changes fastest.
inline constexpr int kCubeSide = 32;
inline constexpr int kCubeCells = kCubeSide * kCubeSide * kCubeSide;
inline constexpr int kUnlabelledCell = INT_MAX;

constexpr int CubeCellOf(int red, int green, int blue) {
  return (red / 8 * kCubeSide + green / 8) * kCubeSide + blue / 8;
}
constexpr int CubeCellOf(const uint8_t* pixel, int channels) {
  return channels == 1 ? CubeCellOf(*pixel, *pixel, *pixel) : CubeCellOf(pixel[kRed], pixel[kGreen], pixel[kBlue]);
}

// Indexed by kBlue, kGreen and kRed.
constexpr std::array<int, 3> ClassesOf(int cell) {
  return {cell % kCubeSide, cell / kCubeSide % kCubeSide, cell / (kCubeSide * kCubeSide)};
}

// Visits, in the order of the cube, the cells that are at most `radius` classes away in every channel.
template <typename Visit>
void ForEachCellAround(int centre, int radius, Visit visit) {
  const auto around = [&](int channel) {
    const int middle = ClassesOf(centre)[channel];
    return Span{middle - radius, middle + radius}.ClippedTo({0, kCubeSide - 1});
  };
  const Span reds = around(kRed), greens = around(kGreen), blues = around(kBlue);
  for (int red = reds.first; red <= reds.last; ++red) {
    for (int green = greens.first; green <= greens.last; ++green) {
      for (int blue = blues.first; blue <= blues.last; ++blue) visit((red * kCubeSide + green) * kCubeSide + blue);
    }
  }
}

// The cells of the box around a peak from which a cluster takes one more step downhill.
enum class ClusterRim { kAroundNew, kAroundAll };

// Gives the numbers from `first_cluster` up to, but without, `cluster_limit` to the highest peaks among the cells
// without a label, and to the cells within `radius` (1 or 2) of each. Returns the first number left unused.
int ClusterColorCube(std::span<const int> counts, std::span<int> labels, int first_cluster, int cluster_limit,
                     int radius, ClusterRim rim = ClusterRim::kAroundNew);

struct ColorClusterRecord {
  double red = 0;  // the top level of the mean's class
  double green = 0;
  double blue = 0;
  int count = 0;  // pixels
  bool keep = false;

  Bgr color() const { return {static_cast<uint8_t>(blue), static_cast<uint8_t>(green), static_cast<uint8_t>(red)}; }
};

// The size and mean colour of each cluster below the limit.
Vector<ColorClusterRecord> MeasureClusters(std::span<const int> cube, std::span<const int> labels, int cluster_limit);

struct DominantColorOptions {
  int radius = 2;
  int percentage = 0;  // of the pixels, that a cluster needs to be kept
  int cluster_limit = 10;
  int dark_limit = 0;  // a cluster with all means below it is not kept, unless it is the main one
};

struct DominantColors {
  int total = 0;                        // pixels counted
  Vector<ColorClusterRecord> clusters;  // as many as the limit, found or not
  int main_cluster = 0;                 // the largest
  int kept_count = 0;
  int last_kept = 0;
  Vector<int> cube;  // counts
  Vector<int> labels;
};

// `rows` holds the columns to count for each row from the top, both ends included and clipped to the image. With a
// mask, only its black pixels count. kInvalidParameter: a bitonal image, an unsuitable mask or a limit under 1.
Result<DominantColors> FindDominantColors(ImageView image, ImageView mask, std::span<const Span> rows,
                                          const DominantColorOptions& options);

}  // namespace yelm
