/*
 * Prepares the colours that a layer keeps and the rate at which they are compressed. Colours are
 * first cleared of the mixtures along strokes, then reduced under a mask, with the gaps filled
 * from ever coarser versions of the same image. How many edges the result shows then sets its
 * rate.
 */
#include "docout/layers/layer_colors.h"

#include "binarize/thresholding/page_binarizer.h"
#include "docout/layers/layer_masks.h"
#include "imaging/bitonal/black_counts.h"
#include "imaging/filters/convolution.h"
#include "imaging/scaling/reduction.h"

namespace yelm {

Image SolidColor(Bgr color) {
  Image solid({1, 1}, PixelFormat::kBgrx, {1, 1});
  std::ranges::copy(color, solid.row(0));
  return solid;
}

Result<Image> SnapEdgeColors(ImageView bitonal, ImageView color, bool inverted) {
  YELM_ASSIGN(const Image gray, ConvertImageToGray(color, kLuminanceWeights));
  Image snapped = CopyImageRecord(color);
  for (int y = 1; y < color.height() - 1; ++y) {
    const uint8_t* const rows[] = {gray.row(y - 1), gray.row(y), gray.row(y + 1)};
    for (int x = 1; x < color.width() - 1; ++x) {
      // The level lies above the place in the neighbourhood, so that the smallest key settles ties as well.
      const int flip = IsBlack(bitonal.row(y), x) != inverted ? 0 : 255;
      // The centre has place 0 and the neighbours 1 to 8. With a level of 90 at the centre and at
      // neighbour 5, the keys are 1440 and 1445, so the pixel stays as it is. The flip by 255
      // turns the search for the smallest key into one for the brightest pixel.
      int best = (rows[1][x] ^ flip) << 4;
      for (int i = 0; i < Count(kEightNeighbours); ++i) {
        const PixelPoint step = kEightNeighbours[i];
        best = std::min(best, (rows[1 + step.y][x + step.x] ^ flip) << 4 | (i + 1));
      }
      if (best % 16 == 0) continue;
      const PixelPoint step = kEightNeighbours[best % 16 - 1];
      std::copy_n(color.pixel(x + step.x, y + step.y), color.channels(), snapped.pixel(x, y));
    }
  }
  return snapped;
}

Result<Image> BuildLayerColorImage(ImageView color, ImageView mask, int reduction) {
  // A mask without white would never give a level free of black, and the loop below relies on
  // reaching one.
  if (!HasWhitePixel(mask)) return Image();
  YELM_ASSIGN(MaskedImage finest, DownscaleWithMask(color, mask, reduction, PartialBlocks::kKeep));
  Vector<MaskedImage> levels;
  levels.push_back(std::move(finest));
  while (HasBlackPixel(levels.back().mask)) {
    YELM_ASSIGN(MaskedImage half, DownscaleWithMask(levels.back().image, levels.back().mask, 2, PartialBlocks::kKeep));
    levels.push_back(std::move(half));
  }
  const auto& [image, valid] = levels.front();
  const MutableImageView filled = image;
  // Pixel (13, 6) looks at (6, 3) in level 1, then at (3, 1) in level 2. The search ends because
  // the last level has no black left.
  ForEachPixelOfShade(valid, valid.bounds(), Shade::kDark, [&](int x, int y) {
    int level = 1;
    while (IsBlack(levels[level].mask.row(y >> level), x >> level)) ++level;
    std::copy_n(levels[level].image.pixel(x >> level, y >> level), color.channels(), filled.pixel(x, y));
  });
  return Convolve3x3(filled);
}

double ComputeLayerRate(double base_rate, bool foreground, double edge_percent) {
  constexpr double kPlainBelowPercent = 0.3;
  constexpr double kRatePerPercent = 0.002;
  constexpr double kLowestRate = 0.0015;
  constexpr double kHighestRate = 0.01;
  // With a base rate of 0.004, a background with 0.15 percent of edges gets 0.002. Any layer with
  // 3 percent gets 0.008, and with 5 percent it meets the upper limit.
  if (!foreground && edge_percent < kPlainBelowPercent) {
    return std::max(edge_percent * base_rate / kPlainBelowPercent, kLowestRate);
  }
  return std::min(kHighestRate, base_rate + kRatePerPercent * std::max(edge_percent - 1, 0.0));
}

Result<double> MeasureEdgePercent(ImageView color) {
  constexpr EdgeSensitivity kSensitivity{64, EdgeSensitivity::Scale::kEdgeLevel};
  YELM_ASSIGN(const Image edges, BinarizeColorByGradient(color, kBalancedWeights, {kSensitivity.gradient_threshold()}));
  return CountBlackPixels(edges) * 100.0 / static_cast<double>(color.bounds().area());
}

}  // namespace yelm
