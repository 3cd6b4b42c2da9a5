/*
 * Builds the half-size page on which colour detection works. Each group of four pixels is reduced
 * to its darkest, strong colour steps are marked as edges, and the remaining pixels fill a
 * histogram of the colour cube that is then clustered. Edge pixels take no part in forming
 * clusters, yet they are labelled in the clusters image; in the counted image they stay at
 * kNoCluster. The source must have three colour channels, as pixels are copied as Bgr.
 */
#include "binarize/color/color_clusters.h"

#include <cstdlib>
#include <cstring>

#include "core/arithmetic.h"
#include "imaging/color/conversions.h"
#include "imaging/geometry/tetragon.h"
#include "pagegeom/outline/outline_operations.h"

namespace yelm {
namespace {

constexpr int kReservedLabels = 2;  // of the cluster limit

// The spans returned have inclusive last columns, as ClusteredPage::ForEachPixel expects.
Vector<Span> PageRows(Tetragon outline, Size size, int margin) {
  ShrinkTetragon(outline, margin);
  Vector<Span> rows = GetPaddedTetragonRowSpans(&outline, size);
  LimitRowSpansToMargin(rows, size.width, margin);
  for (Span& row : rows) row = row.empty() ? Span() : Span{row.first, row.last - 1};
  return rows;
}

// Thin strokes keep their colour, where a mean would blend it with the paper's.
void ReduceToDarkestOfFour(ImageView image, const ClusteredPage& page, MutableImageView half) {
  page.ForEachPixel([&](int x, int y) {
    // The half size is rounded down, so 2 * x + 1 and 2 * y + 1 stay inside the source; an odd
    // last row or column is dropped.
    const uint8_t* darkest = image.pixel(2 * x, 2 * y);
    for (const uint8_t* pixel :
         {image.pixel(2 * x + 1, 2 * y), image.pixel(2 * x, 2 * y + 1), image.pixel(2 * x + 1, 2 * y + 1)}) {
      if (kLuminanceWeights.SumOf(pixel) <= kLuminanceWeights.SumOf(darkest)) darkest = pixel;
    }
    std::memcpy(half.pixel(x, y), darkest, sizeof(Bgr));
  });
}

// Only the brighter side of an edge is marked, so that a stroke one pixel wide still counts.
Image MarkColorEdges(ImageView half, const ClusteredPage& page, int strength) {
  // Four of the eight neighbours are enough, since the other four meet this pixel when their own
  // turn comes.
  constexpr PixelPoint kNeighbours[] = {{-1, 0}, {-1, 1}, {0, 1}, {1, 1}};
  const Rect inner = half.bounds().Grown(-1, -1);
  Image edges(half.size(), PixelFormat::kGray, half.resolution());
  for (int y = 0; y < half.height() - 1; ++y) {
    for (int x = page.rows[y].first + 1; x < page.rows[y].last; ++x) {
      const uint8_t* pixel = half.row(y) + 3 * x;
      for (const auto [dx, dy] : kNeighbours) {
        const uint8_t* other = half.row(y + dy) + 3 * (x + dx);
        const auto step = [&](int channel) { return std::abs(pixel[channel] - other[channel]); };
        // A large step in a single channel suffices, so two colours of equal luminance can still
        // form an edge. On such a tie the neighbour is the one marked.
        if (std::max({step(kBlue), step(kGreen), step(kRed)}) < strength) continue;
        const PixelPoint brighter = kLuminanceWeights.SumOf(pixel) > kLuminanceWeights.SumOf(other)
                                        ? PixelPoint{x, y}
                                        : PixelPoint{x + dx, y + dy};
        if (inner.Contains(brighter.x, brighter.y)) edges.row(brighter.y)[brighter.x] = 1;
      }
    }
  }
  return edges;
}

}  // namespace

double LuminanceOf(const ColorClusterRecord& cluster) {
  // Red 200, green 100 and blue 50 give (700 + 400 + 50) / 10 = 115.
  return (7 * cluster.green + 2 * cluster.red + cluster.blue) / 10;
}

double SpreadOf(const ColorClusterRecord& cluster) {
  const auto [least, most] = std::minmax({cluster.red, cluster.green, cluster.blue});
  return most - least;
}

ClusteredPage BuildColorClusters(ImageView image, Tetragon outline, const ColorDetectSettings& settings) {
  Image half({image.width() / 2, image.height() / 2}, PixelFormat::kBgr, {image.x_dpi() / 2, image.y_dpi() / 2});
  // The outline arrives in pixels of the full image and has to be halved before PageRows shrinks
  // it by a margin in half-size pixels.
  ScaleTetragon(outline, 0.5, 0.5);
  ClusteredPage page{PageRows(outline, half.size(), ScaleToResolution(settings.margin, half.x_dpi(), 300)),
                     Image(half.size(), PixelFormat::kGray, half.resolution(), kNoCluster),
                     Image(half.size(), PixelFormat::kGray, half.resolution(), kNoCluster)};
  ReduceToDarkestOfFour(image, page, half);
  // Edges need a fifth more than the setting: a strength of 10 becomes 12.
  const Image edges = MarkColorEdges(half, page, settings.edge_strength * 120 / 100);

  const auto cell_at = [&](int x, int y) { return CubeCellOf(half.row(y) + 3 * x, 3); };
  Vector<int> histogram(kCubeCells);
  page.ForEachPixel([&](int x, int y) {
    if (edges.row(y)[x] != 0) return;
    ++histogram[cell_at(x, y)];
    ++page.pixel_count;
  });
  Vector<int> labels(kCubeCells, kUnlabelledCell);
  // Labels are stored in bytes and 255 means none. A limit of 255 asks for 253 clusters, which
  // keeps real labels below that value.
  const int count = ClusterColorCube(histogram, labels, 0, settings.cluster_limit - kReservedLabels,
                                     settings.cluster_distance, ClusterRim::kAroundAll);
  page.colors = MeasureClusters(histogram, labels, count);

  page.ForEachPixel([&](int x, int y) {
    // Cells without a cluster are cut to kNoCluster here, for instance where a colour occurs on
    // edges alone.
    const auto cluster = static_cast<uint8_t>(std::min<int>(labels[cell_at(x, y)], kNoCluster));
    page.clusters.row(y)[x] = cluster;
    if (edges.row(y)[x] == 0) page.counted.row(y)[x] = cluster;
  });
  return page;
}

}  // namespace yelm
