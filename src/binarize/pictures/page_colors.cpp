/*
 * Sorts the colours of a page into labelled clusters of colour cube cells and judges from them
 * whether the page has a single tint. AnalysePageColors works in three passes that share one label
 * table and one palette: the paper's colours first, then those away from edges, then what is left.
 * A later pass starts its labels where the palette ends, so the order of the passes fixes the
 * bands. IsMonochromePage runs afterwards and also needs to know which labels dominate a block.
 */
#include "binarize/pictures/page_colors.h"

#include <cmath>
#include <cstdlib>

#include "core/arithmetic.h"
#include "imaging/channel_dispatch.h"

namespace yelm {
namespace {

constexpr int kClusterRadius = 2;  // cells
constexpr int kShadeReach = 3;     // cells
constexpr int kEdgeStep = 32;      // levels
constexpr int kPlainPagePercent = 60;
constexpr int kLeastTintPixels = 256;

// The forward half comes first.
constexpr PixelPoint kNeighbours[] = {{1, 0}, {-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {1, -1}, {0, -1}, {-1, -1}};

// Pixels that are not 0 in `edges`, when there is such a map, are left out.
Vector<int> CountColors(ImageView image, const PageArea& page, ImageView edges = {}) {
  Vector<int> histogram(kCubeCells);
  WithChannels(image, [&](auto channels) {
    for (int y = 0; y < image.height(); ++y) {
      const uint8_t* row = image.row(y);
      const uint8_t* is_edge = edges.empty() ? nullptr : edges.row(y);
      for (int x = page.rows[y].first; x < page.rows[y].last; ++x) {
        if (is_edge == nullptr || is_edge[x] == 0) ++histogram[CubeCellOf(row + x * channels, channels)];
      }
    }
  });
  return histogram;
}

// Appends the means of the labels up to `end`, in cells times `scale`.
void ExtendPalette(Vector<LabelColor>& palette, int end, const Vector<int>& labels, const Vector<int>& histogram,
                   int scale = 256 / kCubeSide) {
  // Labels below this have their means already and keep them, so a further call adds only the new
  // band.
  const int first = Count(palette);
  palette.resize(end);
  Vector<std::array<int64_t, 3>> sums(end);
  for (int cell = 0; cell < kCubeCells; ++cell) {
    const int label = labels[cell];
    if (label < first || label >= end) continue;
    palette[label].count += histogram[cell];
    for (const int channel : {kBlue, kGreen, kRed})
      sums[label][channel] += int64_t{histogram[cell]} * ClassesOf(cell)[channel];
  }
  for (int label = first; label < end; ++label) {
    for (const int channel : {kBlue, kGreen, kRed}) {
      // Scaling before dividing keeps the fraction: three pixels at 4 and one at 5 give 17 * 8 / 4
      // = 34 with a scale of 8, not 32. The lower limit of 1 avoids a division by zero for a label
      // without pixels.
      palette[label].color[channel] =
          static_cast<uint8_t>(sums[label][channel] * scale / std::max(palette[label].count, 1));
    }
  }
}

// A little lighter in any way, or evenly darker. The colours are in cells.
bool IsShadeOf(Bgr color, Bgr paper) {
  const auto [least, most] =
      std::minmax({color[kBlue] - paper[kBlue], color[kGreen] - paper[kGreen], color[kRed] - paper[kRed]});
  // With paper at 28 in all channels, 25, 26, 26 is a darker shade, but 25, 28, 28 is not, because
  // its differences are 3 apart.
  return (least >= 0 && most <= kShadeReach) || (least >= -kShadeReach && most <= 0 && most - least <= 1);
}

PageColors FindBackgroundColors(const ColorObjectSettings& settings, const Vector<int>& histogram,
                                int64_t page_pixels) {
  PageColors colors{Vector<int>(kCubeCells, kUnlabelledCell)};
  // At least one cluster is assumed, even for a histogram without pixels, so that there is a
  // dominant label.
  const int count = std::max(1, ClusterColorCube(histogram, colors.labels, 0, settings.MaxBkgColors, kClusterRadius));
  Vector<LabelColor> clusters;
  ExtendPalette(clusters, count, colors.labels, histogram, 1);
  colors.dominant = static_cast<int>(std::ranges::max_element(clusters, {}, &LabelColor::count) - clusters.begin());
  const auto is_paper = [&](int label) {
    return label == colors.dominant ||
           clusters[label].count > static_cast<double>(page_pixels) * settings.MinBackgroundPerc / 100;
  };

  // The paper that each cluster is merged into. A cluster that is paper itself stays on its own,
  // and a shade of several papers goes to the last of them.
  Vector<int> paper_of(count, kUnlabelledCell);
  for (int paper = 0; paper < count; ++paper) {
    if (!is_paper(paper)) continue;
    for (int label = 0; label < count; ++label) {
      if (label == paper || (!is_paper(label) && IsShadeOf(clusters[label].color, clusters[paper].color)))
        paper_of[label] = paper;
    }
  }
  for (int& label : colors.labels) label = label < count ? paper_of[label] : label;
  ExtendPalette(colors.palette, count, colors.labels, histogram);

  for (int label = 0; label < count; ++label) {
    // A large dark cluster is not taken for paper unless it is the dominant one. That exception
    // also ends the trimming loop below, since one background label is sure to remain.
    const bool is_black =
        label != colors.dominant && std::ranges::max(colors.palette[label].color) < settings.BlackValue;
    colors.is_background.push_back(paper_of[label] == label && !is_black);
    if (!colors.is_background.back()) colors.palette[label] = {};
  }
  std::ranges::replace_if(
      colors.labels, [&](int label) { return !colors.IsBackground(label); }, kUnlabelledCell);
  while (!colors.is_background.back()) colors.is_background.pop_back();
  // Palette and background flags must end together, as the next band starts at label_count().
  colors.palette.resize(colors.is_background.size());
  return colors;
}

void PaintOutsidePage(MutableImageView image, const PageArea& page, Bgr color) {
  for (int y = 0; y < image.height(); ++y) {
    const Span inside = page.rows[y].empty() ? Span() : page.rows[y];
    for (const Span outside : {Span{0, inside.first - 1}, Span{inside.last + 1, image.width() - 1}}) {
      for (int x = outside.first; x <= outside.last; ++x)
        std::copy_n(color.begin(), ColorChannelsOf(image), image.pixel(x, y));
    }
  }
}

template <int kChannels>
bool AreAcrossAnEdge(const uint8_t* a, const uint8_t* b) {
  for (int channel = 0; channel < std::min(kChannels, 3); ++channel) {
    if (std::abs(a[channel] - b[channel]) > kEdgeStep) return true;
  }
  return false;
}

// On a page that is mostly paper only the other pixels are examined, but then on all sides.
Image MarkColorEdges(ImageView image, const PageArea& page, const PageColors& colors) {
  Image edges(image.size(), PixelFormat::kGray, image.resolution());
  const bool skips_paper = int64_t{colors.palette[colors.dominant].count} * 100 > page.pixels * kPlainPagePercent;
  // The four forward directions suffice when both pixels of a pair get their turn. When paper is
  // skipped, a pair may be reached from its other pixel alone, and the paper can then lie in any
  // of the eight directions.
  const auto neighbours = std::span(kNeighbours).first(skips_paper ? 8 : 4);
  WithChannels(image, [&](auto channels) {
    for (int y = 1; y < image.height() - 1; ++y) {
      for (int x = page.rows[y].first + 1; x < page.rows[y].last - 1; ++x) {
        const uint8_t* pixel = image.row(y) + x * channels;
        if (skips_paper && colors.labels[CubeCellOf(pixel, channels)] == colors.dominant) continue;
        for (const auto [dx, dy] : neighbours) {
          if (AreAcrossAnEdge<channels>(pixel, image.row(y + dy) + (x + dx) * channels))
            edges.row(y)[x] = edges.row(y + dy)[x + dx] = 1;
        }
      }
    }
  });
  for (int y = 0; y < image.height(); ++y) edges.row(y)[0] = edges.row(y)[image.width() - 1] = 0;
  for (const int y : {0, image.height() - 1}) FillImageRecord(edges.Rows({y, y}), 0);
  return edges;
}

void LabelFurtherColors(PageColors& colors, const Vector<int>& histogram) {
  const int end = ClusterColorCube(histogram, colors.labels, colors.label_count(), kUnlabelledCell - 1, kClusterRadius);
  ExtendPalette(colors.palette, end, colors.labels, histogram);
}

double Dot(Bgr a, Bgr b) { return a[kBlue] * b[kBlue] + a[kGreen] * b[kGreen] + a[kRed] * b[kRed]; }

// From the line through black and the tint. Not a number when the tint is black.
double DistanceFromTintAxis(Bgr color, Bgr tint) {
  // For a tint of 200, 200, 200 the colour 100, 100, 130 gives the root of 36900 - 36300, about
  // 24.5, which is beyond the default limit of 16.25. A grey gives 0.
  return std::sqrt(Dot(color, color) - Square(Dot(color, tint)) / Dot(tint, tint));
}

}  // namespace

PageColors AnalysePageColors(const ColorObjectSettings& settings, MutableImageView image, const PageArea& page) {
  const Vector<int> histogram = CountColors(image, page);
  PageColors colors = FindBackgroundColors(settings, histogram, page.pixels);
  // Painting comes before the search for edges, because a neighbour in the next row may lie
  // outside the page.
  PaintOutsidePage(image, page, colors.palette[colors.dominant].color);
  LabelFurtherColors(colors, CountColors(image, page, MarkColorEdges(image, page, colors)));
  // Taken between the two calls: the first saw a histogram without the edge pixels, the second
  // gets the one of the whole page.
  colors.even_end = colors.label_count();
  LabelFurtherColors(colors, histogram);
  return colors;
}

bool IsMonochromePage(const PageColors& colors, const Vector<bool>& dominates_a_block, double max_distance) {
  // The tint is that of the background with the most contrast to the print.
  std::optional<Bgr> tint;
  double greatest = 0;
  for (int paper = 0; paper < colors.background_end(); ++paper) {
    for (int ink = colors.background_end(); ink < colors.even_end; ++ink) {
      if (!dominates_a_block[paper] || !dominates_a_block[ink] || colors.palette[ink].count < kLeastTintPixels)
        continue;
      const Bgr a = colors.palette[paper].color;
      const Bgr b = colors.palette[ink].color;
      const double contrast = Dot(a, a) - 2 * Dot(a, b) + Dot(b, b);
      if (contrast > greatest) tint = a;
      greatest = std::max(greatest, contrast);
    }
  }
  // Without a pair of paper and ink there is no tint, and the page counts as monochrome.
  for (int label = 0; tint && label < colors.even_end; ++label) {
    const Bgr color = colors.palette[label].color;
    // A distance that is not a number compares as false, so with a black tint no colour can fail
    // this test.
    if (dominates_a_block[label] && color != tint && DistanceFromTintAxis(color, *tint) > max_distance) return false;
  }
  return true;
}

}  // namespace yelm
