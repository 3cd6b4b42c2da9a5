#include "imaging/color/dominant_colors.h"

#include <numeric>

#include "core/arithmetic.h"
#include "imaging/channel_dispatch.h"

namespace yelm {
namespace {

constexpr int kLevelsPerClass = 256 / kCubeSide;

std::optional<int> HighestFreePeak(std::span<const int> counts, std::span<const int> labels) {
  std::optional<int> peak;
  int highest = 0;
  for (int cell = 0; cell < kCubeCells; ++cell) {
    if (counts[cell] <= highest || labels[cell] != kUnlabelledCell) continue;
    highest = counts[cell];
    peak = cell;
  }
  return peak;
}

// The box around the peak, and from there one step downhill.
void ClaimAround(int peak, int radius, ClusterRim rim, int cluster, std::span<const int> counts,
                 std::span<int> labels) {
  labels[peak] = cluster;
  ForEachCellAround(peak, radius, [&](int cell) {
    const bool own = rim == ClusterRim::kAroundAll && labels[cell] == cluster;
    if (labels[cell] != kUnlabelledCell && !own) return;
    labels[cell] = cluster;
    ForEachCellAround(cell, 1, [&](int next) {
      if (counts[next] < counts[cell] && labels[next] == kUnlabelledCell) labels[next] = cluster;
    });
  });
}

template <int kChannels>
void CountRow(const uint8_t* pixels, const uint8_t* mask, Span columns, int* cube) {
  for (int x = columns.first; x <= columns.last; ++x) {
    if (mask != nullptr && mask[x / 8] == kWhite) {
      x |= 7;
    } else if (mask == nullptr || IsBlack(mask, x)) {
      ++cube[CubeCellOf(pixels + x * kChannels, kChannels)];
    }
  }
}

Vector<int> CountColors(ImageView image, ImageView mask, std::span<const Span> rows) {
  Vector<int> cube(kCubeCells);
  for (int y = 0; y < std::min(Count(rows), image.height()); ++y) {
    const Span columns = rows[y].ClippedTo(image.bounds().columns());
    const uint8_t* marks = mask.empty() ? nullptr : mask.row(y);
    WithChannels(image, [&](auto channels) { CountRow<channels>(image.row(y), marks, columns, cube.data()); });
  }
  return cube;
}

void ChooseClusters(DominantColors& colors, const DominantColorOptions& options) {
  const auto largest = std::ranges::max_element(colors.clusters, {}, &ColorClusterRecord::count);
  colors.main_cluster = static_cast<int>(largest - colors.clusters.begin());
  const int least_count = MulDiv(colors.total, std::clamp(options.percentage, 0, 100), 100);
  for (int i = 0; i < Count(colors.clusters); ++i) {
    ColorClusterRecord& cluster = colors.clusters[i];
    const bool dark = cluster.count > 0 && std::max({cluster.red, cluster.green, cluster.blue}) < options.dark_limit;
    cluster.keep = i == colors.main_cluster || (cluster.count >= least_count && !dark);
    if (!cluster.keep) continue;
    ++colors.kept_count;
    colors.last_kept = i;
  }
}

}  // namespace

int ClusterColorCube(std::span<const int> counts, std::span<int> labels, int first_cluster, int cluster_limit,
                     int radius, ClusterRim rim) {
  int cluster = std::min(first_cluster, cluster_limit);
  for (; cluster < cluster_limit; ++cluster) {
    const std::optional<int> peak = HighestFreePeak(counts, labels);
    if (!peak) break;
    ClaimAround(*peak, std::clamp(radius, 1, 2), rim, cluster, counts, labels);
  }
  std::ranges::replace_if(
      labels, [&](int label) { return label >= cluster_limit; }, kUnlabelledCell);
  return cluster;
}

Vector<ColorClusterRecord> MeasureClusters(std::span<const int> cube, std::span<const int> labels, int cluster_limit) {
  Vector<ColorClusterRecord> clusters(cluster_limit);
  for (int cell = 0; cell < kCubeCells; ++cell) {
    if (labels[cell] == kUnlabelledCell) continue;
    ColorClusterRecord& cluster = clusters[labels[cell]];
    const double count = cube[cell];
    cluster.red += count * ClassesOf(cell)[kRed];
    cluster.green += count * ClassesOf(cell)[kGreen];
    cluster.blue += count * ClassesOf(cell)[kBlue];
    cluster.count += cube[cell];
  }
  for (ColorClusterRecord& cluster : clusters) {
    if (cluster.count == 0) continue;
    for (double* sum : {&cluster.red, &cluster.green, &cluster.blue}) {
      *sum = TruncToInt(*sum * kLevelsPerClass / cluster.count + kLevelsPerClass - 1);
    }
  }
  return clusters;
}

Result<DominantColors> FindDominantColors(ImageView image, ImageView mask, std::span<const Span> rows,
                                          const DominantColorOptions& options) {
  const bool mask_suits = mask.empty() || (mask.is_bitonal() && mask.size() == image.size());
  if (image.is_bitonal() || !mask_suits || options.cluster_limit < 1) return kInvalidParameter;
  DominantColors colors;
  colors.cube = CountColors(image, mask, rows);
  colors.total = std::accumulate(colors.cube.begin(), colors.cube.end(), 0);
  colors.labels.assign(kCubeCells, kUnlabelledCell);
  ClusterColorCube(colors.cube, colors.labels, 0, options.cluster_limit, options.radius);
  colors.clusters = MeasureClusters(colors.cube, colors.labels, options.cluster_limit);
  ChooseClusters(colors, options);
  return colors;
}

}  // namespace yelm
