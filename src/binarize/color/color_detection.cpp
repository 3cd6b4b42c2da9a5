/*
 * Measures how much colour a page holds and turns that into a verdict with a confidence. The page
 * is reduced to clusters, the largest is judged as background, and the clusters that are true
 * colours get an excess over grey. A colour that covers much of the page settles the matter at
 * once; otherwise fringes and streaks are dealt with and the excess is summed over small cells to
 * give a score. DecideColorClass then compares the score with the thresholds.
 */
#include "binarize/color/color_detection.h"

#include <cmath>

#include "binarize/color/cluster_tests.h"
#include "binarize/color/false_color_removal.h"
#include "core/arithmetic.h"
#include "imaging/marks/mark_groups.h"

namespace yelm {
namespace {

// Stands for a decision made without scoring. DecideColorClass recognises it by exact comparison,
// so it must be passed on unchanged.
constexpr double kLargeAreaScore = 9999;
constexpr int kCellsPerInch = 10;

// For each cluster that is a colour, by how much.
using Excesses = Vector<std::optional<double>>;

bool HasShareAbove(const ClusteredPage& page, int cluster, int percent) {
  // The caller must have made sure that pixel_count is not zero.
  return MulDiv(page.colors[cluster].count, 100, page.pixel_count) > percent;
}

std::optional<int> JudgeBackground(const ClusteredPage& page, const ColorDetectSettings& settings,
                                   ColorDetectResult& result) {
  const auto largest =
      static_cast<int>(std::ranges::max_element(page.colors, {}, &ColorClusterRecord::count) - page.colors.begin());
  // With no cluster large enough the result keeps its defaults, and the caller sees that there is
  // no clear background.
  if (!HasShareAbove(page, largest, std::clamp(settings.background_share, 0, 100))) return std::nullopt;
  const ClusterVerdict verdict = ClassifyClusterColor(page.colors[largest], settings);
  result.background_found = true;
  result.color_background = verdict.kind == ClusterKind::kColorful;
  // A strength tells how far the colour is from grey, so for paper that is not coloured it counts
  // against the verdict: light or dark paper has strength 0 and gets 100.
  result.background_confidence = result.color_background ? verdict.strength : 100 - verdict.strength;
  return largest;
}

// The lightest of the light clusters or the darkest of the dark ones; else a grey that stands in for it.
ColorVector ReferenceColor(const ClusteredPage& page, const ColorDetectSettings& settings, ClusterKind kind) {
  // The setting is a pixel count at 300 dpi, scaled by area to the half-size page. For a 300 dpi
  // scan that page has 150 dpi, so 400 becomes 200 and then 100.
  const int least_count = MulDiv(MulDiv(page.clusters.x_dpi(), settings.class_count, 300), page.clusters.y_dpi(), 300);
  const double level = kind == ClusterKind::kLight ? 256 - settings.light_margin : 2 * settings.light_margin;
  ColorVector reference{level, level, level};
  int best = INT_MIN;
  for (const ColorClusterRecord& cluster : page.colors) {
    // Negating the luminance for dark clusters lets one search for the highest rank serve both
    // kinds.
    const int rank = TruncToInt(LuminanceOf(cluster)) * (kind == ClusterKind::kLight ? 1 : -1);
    if (cluster.count <= least_count || rank <= best || ClassifyClusterColor(cluster, settings).kind != kind) continue;
    best = rank;
    reference = VectorOf(cluster);
  }
  return reference;
}

// Nothing when tinted paper cannot be told from grey.
std::optional<Excesses> FindColors(const ClusteredPage& page, const ColorDetectSettings& settings,
                                   std::optional<int> tinted_paper) {
  std::optional<PagePlane> plane;
  if (tinted_paper) {
    plane = PagePlane::BuildPagePlane(VectorOf(page.colors[*tinted_paper]),
                                      ReferenceColor(page, settings, ClusterKind::kDark),
                                      ReferenceColor(page, settings, ClusterKind::kLight));
    if (!plane) return std::nullopt;
  }
  // The table has an empty entry at kNoCluster too, so ScoreCells can look up any label without a
  // test.
  Excesses excesses(kNoCluster + 1);
  for (int cluster = 0; cluster < Count(page.colors); ++cluster) {
    const ClusterVerdict verdict = ClassifyClusterColor(page.colors[cluster], settings);
    if (verdict.kind != ClusterKind::kColorful) continue;
    const double excess = plane ? plane->TestClusterAgainstPagePlane(page.colors[cluster], settings) : verdict.excess;
    // On tinted paper a colourful cluster that could be a mixture of paper, ink and white is
    // dropped here, and so is the paper itself, being a corner of the triangle.
    if (!plane || excess > 0) excesses[cluster] = excess;
  }
  return excesses;
}

// Colour counts where enough of it lies in a cell, and at least three such cells lie together.
Result<double> ScoreCells(const ClusteredPage& page, const Excesses& excesses, Size cell,
                          const ColorDetectSettings& settings) {
  Image marks({page.counted.width() / cell.width, page.counted.height() / cell.height}, PixelFormat::kGray, {},
              kGrouped);
  Vector<double> sums(marks.bounds().area());
  page.ForEachPixel([&](int x, int y) {
    const std::optional<double>& excess = excesses[page.counted.row(y)[x]];
    // Columns and rows left over at the right and bottom, too few for a whole cell, are not
    // counted.
    if (excess && marks.bounds().Contains(x / cell.width, y / cell.height))
      sums[y / cell.height * marks.width() + x / cell.width] += *excess;
  });
  // With cells of 15 by 15 pixels and a multiplier of 100 this is 50 * 16 = 800, a mean excess of
  // about 3.6 over the cell's 225 pixels.
  const double least_sum = 50.0 * (MulDiv((cell.width + cell.height) / 2, settings.score_multiplier, 100) + 1);
  for (int i = 0; i < Count(sums); ++i) {
    if (sums[i] > least_sum) marks.row(i / marks.width())[i % marks.width()] = kMarked;
  }

  YELM_ASSIGN(
      const Vector<MarkGroup> groups,
      GroupMarkedPixelsWithValues(
          marks, sums, {.window = {Window::Shape::kRectangle, 2, 2}, .min_pixels = 3, .max_label = Count(sums) / 4}));
  double total = 0;
  for (const MarkGroup& group : groups) total += group.valueSum;
  // The area limit is in square inches of 100 cells each. On a page at least that large the
  // factors cancel and the score is the root of the total per cell pixel: 90000 over 225 gives 20.
  // On a page half that size the score doubles to 40.
  const int counted_cells = std::min(Count(sums), Square(kCellsPerInch) * settings.area_limit);
  return 100 * std::sqrt(std::max(total, 0.0) / (cell.width * cell.height)) * settings.area_limit / counted_cells;
}

Result<ColorDetectResult> MeasurePageColorContent(ImageView image, const Tetragon& outline,
                                                  ColorDetectSettings settings) {
  ColorDetectResult result;
  if (!image.is_color()) return result;
  // Cells are a tenth of an inch wide on the half-size page, 15 pixels for a 300 dpi scan. Below
  // 20 dpi they would have no pixels, hence the error.
  const Size cell{image.x_dpi() / 2 / kCellsPerInch, image.y_dpi() / 2 / kCellsPerInch};
  if (cell.width < 1 || cell.height < 1) return kBadResolution;
  ClusteredPage page = BuildColorClusters(image, outline, settings);
  if (page.pixel_count == 0) return result;
  // Guarantees at least one cell, without which ScoreCells would divide by zero.
  if (page.counted.width() < cell.width || page.counted.height() < cell.height) return kInvalidParameter;

  const std::optional<int> background = JudgeBackground(page, settings, result);
  // Without a clear background, weaker colours count as well. The settings are a copy, so the
  // caller's stay as they were, and the background has already been judged by the full value.
  if (!background) settings.neutral_spread /= 2;
  const std::optional<Excesses> excesses =
      FindColors(page, settings, result.color_background ? background : std::nullopt);
  // Set ahead of the two early returns: tinted paper that cannot be told from grey, and a single
  // colour above the large share.
  result.score = kLargeAreaScore;
  if (!excesses) return result;
  for (int cluster = 0; cluster < Count(page.colors); ++cluster) {
    if ((*excesses)[cluster] && HasShareAbove(page, cluster, settings.large_color_share)) return result;
  }

  // Both steps work on the page before ScoreCells sums its pixels. The excesses belong to
  // clusters, not pixels, and remain valid.
  RemoveColorFringes(page, settings);
  RemoveColorStreaks(page, settings);
  YELM_ASSIGN(result.score, ScoreCells(page, *excesses, cell, settings));
  return result;
}

// The content, and the confidence in it.
std::pair<ColorContent, int> DecideColorClass(const ColorDetectSettings& settings, const ColorDetectResult& result) {
  // The distance is a percentage of the threshold, at most 100: a score of 50 against a threshold
  // of 40 gives 25.
  const auto distance_from = [&](double threshold) {
    return TruncToInt(std::min(100.0, std::abs(result.score - threshold) * 100 / threshold));
  };
  const int from_large = distance_from(settings.large_threshold);
  // When small objects are off, 100 keeps this out of the minimum taken for a page without colour.
  const int from_small = settings.small_objects ? distance_from(settings.small_threshold) : 100;
  const bool is_large = result.score > settings.large_threshold;
  // The order of the tests matters: coloured paper outranks any score, unless it is to be dropped,
  // in which case the score alone decides.
  if (result.color_background && !settings.drop_color_background) return {ColorContent::kBackground, 100};
  if (result.score == kLargeAreaScore) return {ColorContent::kLargeArea, 100};
  if (settings.small_objects && result.score > settings.small_threshold) {
    return {ColorContent::kSmallObjects, std::max(from_small, is_large ? from_large : 0)};
  }
  if (is_large) return {ColorContent::kAboveLargeThreshold, from_large};
  // No colour was found by either threshold, so the nearer one limits the confidence.
  return {ColorContent::kNone, std::min(from_large, from_small)};
}

}  // namespace

Result<ColorDetectResult> DetectPageColor(ImageView image, const Tetragon& outline,
                                          const ColorDetectSettings& settings) {
  YELM_ASSIGN(ColorDetectResult result, MeasurePageColorContent(image, outline, settings));
  std::tie(result.content, result.content_confidence) = DecideColorClass(settings, result);
  return result;
}

}  // namespace yelm
