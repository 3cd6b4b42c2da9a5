/*
 * Finds the edges in one grey image, with a sensitivity that is given or estimated from the image
 * itself. The levels may first be darkened and smoothed; a histogram of differences between
 * neighbours then yields a contrast, whose gradient threshold drives BinarizeByGradient. With
 * speck refinement on, that first result is examined and may lead to a second search. ChannelEdges
 * owns the intermediate images that its views look into, so the views are usable only as long as
 * it lives.
 */
#include "binarize/thresholding/contrast_threshold.h"

#include <cstdlib>
#include <numeric>

#include "binarize/thresholding/speck_refinement.h"
#include "core/arithmetic.h"
#include "imaging/color/tetragon_levels.h"
#include "imaging/filters/convolution.h"
#include "imaging/filters/tone_curves.h"

namespace yelm {
namespace {

constexpr int kNeighbourReach = 3;

// A scanner that clips the paper to one level has also flattened the faint print just below it.
Image DarkenedIfOversaturated(const BinarizeSettings& settings, ImageView gray, const MeasuredArea& area) {
  constexpr int kLevelsBelow = 5;
  LevelCounts counts;
  const uint8_t white =
      BuildMaskedGrayHistogramInTetragon(gray, area.outline, {area.pictures, area.backing}, settings.Step, counts)
          .high.value_or(0);
  // Also covers a histogram without a `high`, which counts as 0. Past this line, the five levels
  // below `white` exist.
  if (white <= kLevelsBelow) return {};
  const int64_t below = std::accumulate(&counts[white - kLevelsBelow], &counts[white], int64_t{0});
  // If the five levels below hold 1000 samples together and the coefficient is 200, `white` needs
  // more than 2000 to count as clipped.
  if (counts[white] <= below * settings.Oversaturation_Coe / 100) return {};
  Image darkened = CopyImageRecord(gray);
  ApplyWhiteLevelCurve(darkened, white);
  return darkened;
}

// Interpolated; `shares` is cumulative and ends at 1.
double QuantileOf(const std::array<double, 256>& shares, double share) {
  // Below the first share the result runs from -1 to 0. With shares of 0.5 at level 0 and 0.9 at
  // level 1, a share of 0.1 gives -0.8, and 0.7 gives 0.5.
  if (share <= shares[0]) return share / shares[0] - 1;
  const auto level = std::lower_bound(shares.begin(), shares.end(), share) - shares.begin();
  // The divisor cannot be 0: the search stops at the first level whose share reaches `share`, so
  // the one before lies below it.
  return static_cast<double>(level - 1) + (share - shares[level - 1]) / (shares[level] - shares[level - 1]);
}

// A brightness of 0 turns every level above 0 white away from edges, so what is black in
// `dark_sides` is the dark side of edges, or level 0. It can run again, since the decisions are
// rewritten row by row.
void FindEdges(const BinarizeSettings& settings, ChannelEdges& edges) {
  edges.dark_sides = BinarizeByGradient(edges.levels, {edges.sensitivity.gradient_threshold(), 0, settings.Edge_Aggr},
                                        edges.decisions);
}

}  // namespace

ContrastHistogram BuildContrastHistogram(ImageView gray, const MeasuredArea& area, int step) {
  // Most differences are 0 or 1. With a table for each neighbour, an increment need not wait for the one before.
  std::array<std::array<int, 256>, 2 * kNeighbourReach> tables{};
  const Span rows = RowsInside(area.outline, gray.height());
  for (int y = rows.first; y <= rows.last - kNeighbourReach; y += step) {
    const uint8_t* const near[] = {gray.row(y), gray.row(y + 1), gray.row(y + 2), gray.row(y + 3)};
    const Span columns = ColumnsInside(area.outline, y, gray.width());
    for (int x = columns.first; x < columns.last - kNeighbourReach; x += step) {
      // Only the sample itself is tested against the masks; its neighbours may lie within them.
      if (area.IsPicture(x, y) || area.IsBacking(x, y)) continue;
      const int level = near[0][x];
      for (int distance = 1; distance <= kNeighbourReach; ++distance) {
        ++tables[2 * distance - 2][std::abs(level - near[0][x + distance])];
        ++tables[2 * distance - 1][std::abs(level - near[distance][x])];
      }
    }
  }
  ContrastHistogram histogram{};
  for (const auto& table : tables) {
    for (int difference = 0; difference < 256; ++difference) histogram[difference] += table[difference];
  }
  return histogram;
}

int EstimateContrastFromHistogram(const BinarizeSettings& settings, Span allowed, const ContrastHistogram& histogram) {
  std::array<double, 256> shares;
  std::partial_sum(histogram.begin(), histogram.end(), shares.begin());
  const double total = shares.back();
  int contrast = 0;
  if (total > 1) {
    for (double& share : shares) share /= total;
    double estimate = settings.Auto_Contrast_Const;
    for (int decile = 1; decile <= 9; ++decile) {
      estimate += settings.Auto_Contrast_Coe[decile - 1] * QuantileOf(shares, decile / 10.0);
    }
    // Adding 0.5 before the cut rounds a positive value: an estimate of 12.5 with a coefficient of
    // 150 gives 19.25, hence 19.
    contrast = TruncToInt(settings.Bkg_Suppression_Coe * estimate / 100 + 0.5);
  }
  // An image without usable samples arrives here with 0 and gets the lowest allowed contrast.
  // Should the limits cross, the upper one wins.
  return std::min(std::max(allowed.first, contrast), allowed.last);
}

Result<ChannelEdges> ThresholdChannelByContrast(const BinarizerSetup& setup, ImageView gray, const MeasuredArea& area,
                                                const ChannelOptions& options) {
  using enum EdgeSensitivity::Scale;
  const BinarizeSettings& settings = setup.binarize;
  ChannelEdges edges{.contrast = options.contrast};
  const bool fixed = EdgeSensitivity{options.contrast}.is_fixed();
  // The refinement starts from, and the pass reports, the edge level of a fixed contrast.
  if (fixed && settings.Do_Adv_Clarity) edges.contrast = ContrastToEdgeLevel(edges.contrast);
  if (options.darken_oversaturated) edges.darkened = DarkenedIfOversaturated(settings, gray, area);
  edges.sharp = edges.darkened.empty() ? gray : edges.darkened;
  if (settings.Smooth_Image) {
    YELM_ASSIGN(edges.smoothed, Convolve3x3(edges.sharp));
  }
  edges.levels = settings.Smooth_Image ? edges.smoothed : edges.sharp;

  if (!fixed) {
    const ContrastHistogram histogram = BuildContrastHistogram(edges.levels, area, settings.Step);
    edges.contrast = EstimateContrastFromHistogram(settings, options.allowed_contrast, histogram);
  }
  edges.sensitivity = {edges.contrast, fixed ? kEdgeLevel : kContrast};
  // The pixels need no initial value, as FindEdges writes every row.
  edges.decisions = Image::Uninitialised(gray.size(), PixelFormat::kGray, gray.resolution());
  FindEdges(settings, edges);
  if (!settings.Do_Adv_Clarity) return edges;

  YELM_ASSIGN(const std::optional<int> refined,
              RefineContrast(setup, edges.levels, edges.dark_sides, area, edges.contrast));
  if (!refined) return edges;
  const EdgeSensitivity before = edges.sensitivity;
  edges.contrast = *refined;
  // The refined value is a contrast even if the pass began with a fixed edge level, so the scale
  // changes with it.
  edges.sensitivity = {*refined, kContrast};
  // Different contrasts can share a threshold, and a second search would then change nothing: 200
  // and 207 both map to edge level 6.
  if (edges.sensitivity.gradient_threshold() != before.gradient_threshold()) FindEdges(settings, edges);
  return edges;
}

}  // namespace yelm
