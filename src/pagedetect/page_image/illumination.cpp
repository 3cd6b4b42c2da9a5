/*
 * Estimates how the brightness of the paper varies over a photographed page and takes a share of
 * that variation out of the pixels. EstimateIlluminationModel collects likely paper colours from
 * square blocks on the page, keeps from each block the one nearest to the page's median tint, and
 * fits a quadratic surface per channel through them. ApplyIlluminationCorrection works in place
 * from that model, which must come from an image at the same scale and position.
 * StretchPageBrightness needs no model and maps every level through one table.
 */
#include "pagedetect/page_image/illumination.h"

#include <cmath>

#include "core/arithmetic.h"
#include "imaging/channel_dispatch.h"
#include "imaging/color/dominant_colors.h"
#include "imaging/color/tetragon_levels.h"
#include "imaging/geometry/tetragon.h"

namespace yelm {
namespace {

constexpr int kLeastBlocksEachWay = 5;
// A quadratic surface has six coefficients, so nine samples leave a few to spare.
constexpr int kLeastSamples = 9;
constexpr DominantColorOptions kBlockColors{.radius = 2, .percentage = 15, .cluster_limit = 3, .dark_limit = 60};
constexpr int kDarkestPaper = 96;
constexpr int kLeastGreen = 5;
constexpr double kTintTolerance = 0.125;
constexpr double kSurfaceTolerance = 6;  // levels
constexpr int kCorrectionCell = 3;       // pixels each way that share one correction

// What tells paper from other things under any light: blue and red over green. In a grey image there is only the level.
using Tint = std::array<double, 2>;

// A colour that may be the paper's in one block.
struct PaperCandidate {
  Bgr color{};
  // In a grey image the first entry is the green level itself and the second is 0.
  Tint tint{};
};

struct Block {
  PixelPoint centre;
  Vector<PaperCandidate> candidates;
};

// Tests four points a quarter of the side in from the corners, so a block may stick out a little
// and still count. A 128-pixel block at the origin is tested at 32 and 97 each way.
bool LiesOnPage(const Rect& block, const Tetragon& page) {
  const int inset = block.width() / 4;
  for (const int y : {block.top + inset, block.bottom + 1 - inset}) {
    for (const int x : {block.left + inset, block.right + 1 - inset}) {
      if (!IsPointInTetragon(page, x, y)) return false;
    }
  }
  return true;
}

// The largest colour and the largest other one that was kept.
Vector<ColorClusterRecord> TwoLargest(DominantColors colors) {
  std::erase_if(colors.clusters, [](const ColorClusterRecord& cluster) { return !cluster.keep; });
  StableSort(colors.clusters, [](const auto& a, const auto& b) { return a.count > b.count; });
  colors.clusters.resize(std::min(Count(colors.clusters), 2));
  return std::move(colors.clusters);
}

Result<Block> ExamineBlock(ImageView image, const Rect& area) {
  const int side = area.width();
  const Vector<Span> rows(side, Span{area.left, area.right - 1});
  YELM_ASSIGN(DominantColors colors, FindDominantColors(image.Rows(area.rows()), {}, rows, kBlockColors));
  Block block{.centre = {area.left + side / 2, area.top + side / 2}};
  for (const ColorClusterRecord& cluster : TwoLargest(std::move(colors))) {
    // With a side of 128 a colour needs more than 128 * 128 * 15 / 100 = 2457 pixels. The limit on
    // green keeps the divisions below away from 0.
    const bool may_be_paper = std::max({cluster.blue, cluster.green, cluster.red}) > kDarkestPaper &&
                              cluster.green > kLeastGreen &&
                              cluster.count > side * side * kBlockColors.percentage / 100;
    if (!may_be_paper) continue;
    block.candidates.push_back({cluster.color(), image.is_color()
                                                     ? Tint{cluster.blue / cluster.green, cluster.red / cluster.green}
                                                     : Tint{cluster.green, 0}});
  }
  return block;
}

std::optional<Tint> MedianTint(const Vector<Block>& blocks) {
  // Each entry gets its own median over the candidates of all blocks, so the pair need not be the
  // tint of any one candidate.
  Tint median{};
  for (int i = 0; i < Count(median); ++i) {
    Vector<double> values;
    for (const Block& block : blocks) {
      for (const PaperCandidate& candidate : block.candidates) values.push_back(candidate.tint[i]);
    }
    if (Count(values) < kLeastSamples) return std::nullopt;
    std::sort(values.begin(), values.end());
    median[i] = values[values.size() / 2];
  }
  return median;
}

// From each block the candidate whose tint is nearest to the page's, so that pictures and coloured areas stay out.
std::array<Vector<HeightSample>, 3> SamplePaper(const Vector<Block>& blocks, bool is_color) {
  std::array<Vector<HeightSample>, 3> samples;
  const std::optional<Tint> usual = MedianTint(blocks);
  if (!usual) return samples;
  const auto distance = [&](const PaperCandidate& candidate) {
    return std::abs(candidate.tint[0] - (*usual)[0]) + std::abs(candidate.tint[1] - (*usual)[1]);
  };
  for (const Block& block : blocks) {
    const auto nearest = std::ranges::min_element(block.candidates, {}, distance);
    // In colour, a tint of 1.1 and 0.9 lies 0.2 from a usual 1 and 1 and is dropped. Grey tints
    // are levels, to which the tolerance does not apply.
    if (nearest == block.candidates.end() || (is_color && distance(*nearest) >= kTintTolerance)) continue;
    // All three lists grow together, which lets EstimateIlluminationModel count only one of them.
    for (const int channel : {kBlue, kGreen, kRed}) {
      samples[channel].emplace_back(block.centre.x, block.centre.y, nearest->color[channel]);
    }
  }
  return samples;
}

YELM_VECTORISED void AddToLevels(const int16_t* changes, int count, uint8_t* levels) {
  for (int i = 0; i < count; ++i) levels[i] = ClampToByte(levels[i] + changes[i]);
}

// For each cell of a row, rounded down.
YELM_VECTORISED void ComputeLevelChanges(int percent, QuadraticSurface surface, double mean, int y,
                                         std::span<int> changes) {
  constexpr double kLargestDeviation = 2000;  // far beyond what a byte shows, and times a setting still an int
  for (int cell = 0; cell < Count(changes); ++cell) {
    // Taken at the cell's top left pixel. With 50 percent, a surface at 210 and a mean of 200, the
    // deviation of 9.5 is cut to 9 and gives -450 hundredths.
    const double deviation = SurfaceAt(surface, cell * kCorrectionCell, y) - mean - 0.5;
    const int hundredths = -percent * static_cast<int>(std::clamp(deviation, -kLargestDeviation, kLargestDeviation));
    // Integer division cuts towards 0, so a negative value first loses 99 to be rounded down: -450
    // becomes -549 / 100 = -5. The limits keep the change within an int16_t.
    changes[cell] = std::clamp((hundredths - (hundredths < 0 ? 99 : 0)) / 100, -255, 255);
  }
}

}  // namespace

Result<std::optional<IlluminationModel>> EstimateIlluminationModel(ImageView image, const Tetragon& page,
                                                                   int block_side) {
  constexpr std::optional<IlluminationModel> kNoModel;
  // Only whole blocks count: 1000 x 700 pixels in blocks of 128 give 7 x 5, and the strips left at
  // the right and bottom go unsampled.
  const Size grid{image.width() / block_side, image.height() / block_side};
  if (std::min(grid.width, grid.height) < kLeastBlocksEachWay) return kNoModel;
  Vector<Block> blocks;
  for (int row = 0; row < grid.height; ++row) {
    for (int column = 0; column < grid.width; ++column) {
      const Rect area = BoundsOf({block_side, block_side}).Shifted(column * block_side, row * block_side);
      if (!LiesOnPage(area, page)) continue;
      YELM_ASSIGN(blocks.emplace_back(), ExamineBlock(image, area));
    }
  }

  const std::array<Vector<HeightSample>, 3> samples = SamplePaper(blocks, image.is_color());
  const int count = Count(samples[kBlue]);
  if (count < kLeastSamples) return kNoModel;
  IlluminationModel model;
  for (int channel = 0; channel < ColorChannelsOf(image); ++channel) {
    double& mean = model.means[channel];
    for (const HeightSample& sample : samples[channel]) mean += sample.z;
    mean /= count;
    const Result<RobustSurface> fit = FitRobustQuadraticSurface(samples[channel], count / 4, kSurfaceTolerance);
    // One failed fit gives up the model for all channels, but the caller sees no error.
    if (!fit.ok()) return kNoModel;
    // The quarter is of the whole grid, blocks off the page included: 8 for a grid of 35. The flat
    // surface used otherwise deviates by -0.5 in ComputeLevelChanges, which is cut to 0, so the
    // channel stays as it is.
    const bool trusted = fit->best_count >= grid.width * grid.height / 4;
    model.surfaces[channel] = trusted ? fit->coefficients : QuadraticSurface{0, 0, 0, 0, 0, mean};
  }
  return std::optional(model);
}

void ApplyIlluminationCorrection(int percent, const IlluminationModel& model, MutableImageView image) {
  // The last 2 to 4 columns and rows stay unchanged: a width of 100 gives 98 / 3 = 32 cells, or 96
  // pixels.
  const Size cells{(image.width() - 2) / kCorrectionCell, (image.height() - 2) / kCorrectionCell};
  const int channels = image.channels();
  Vector<int> cell_changes(cells.width);
  // One row of changes, interleaved like the pixels. Channels beyond the colour ones keep their 0;
  // the others are overwritten for each row of cells, so nothing has to be cleared.
  Vector<int16_t> changes(cell_changes.size() * kCorrectionCell * channels);
  for (int y = 0; y < cells.height * kCorrectionCell; y += kCorrectionCell) {
    for (int channel = 0; channel < ColorChannelsOf(image); ++channel) {
      ComputeLevelChanges(percent, model.surfaces[channel], model.means[channel], y, cell_changes);
      int position = channel;
      for (const int change : cell_changes) {
        for (int i = 0; i < kCorrectionCell; ++i, position += channels)
          changes[position] = static_cast<int16_t>(change);
      }
    }
    for (int i = 0; i < kCorrectionCell; ++i) AddToLevels(changes.data(), Count(changes), image.row(y + i));
  }
}

void StretchPageBrightness(const Tetragon& page, MutableImageView image) {
  constexpr int kInset = 50;  // pixels
  constexpr int kSamplingStep = 8;
  constexpr int kLeastContrast = 128;
  constexpr int kLightestInk = 64;
  constexpr int kDarkestWhite = 192;

  Tetragon inner = page;
  ShrinkTetragon(inner, kInset);
  const LevelSummary levels = ComputeChannelPercentilesInTetragon(image, inner, kSamplingStep, {.low = 1, .high = 3});
  if (!levels.low || !levels.high || *levels.high - *levels.low <= kLeastContrast) return;
  const int ink = std::min<int>(*levels.low, kLightestInk);
  const int paper = std::max<int>(*levels.high, kDarkestWhite);
  // The paper goes only half of the way to white, which keeps its grain from being clipped.
  const int new_paper = (paper + kWhite) / 2;
  // The limits on ink and paper keep the divisor at 128 or more. With ink 40 and paper 200 the
  // gain is 255 / 160: level 200 goes to 227, 120 to 99, and 40 falls below 0 and is clamped.
  const double gain = 255.0 / (paper - ink);
  LevelTable table{};
  for (int level = 0; level < Count(table); ++level)
    table[level] = ClampToByte(TruncToInt(new_paper - (paper - level) * gain));
  // The whole image is mapped, though only the inside of the page was measured.
  MapLevels(image, image.bounds(), table);
}

}  // namespace yelm
