/*
 * Works out the small colour images of block layers and the background colour of a page. A layer's
 * part of the page is reduced under its auxiliary image, which must be ready by then; the holes
 * this leaves are filled with estimated colours. One way fills and smooths inside each block, the
 * other interpolates along rows and columns across blocks. FindPageBackgroundColor goes by the
 * mask instead and changes the block map.
 */
#include "docout/layers/blocks/block_colors.h"

#include <cstdlib>

#include "core/arithmetic.h"
#include "docout/layers/layer_colors.h"
#include "docout/layers/layer_masks.h"
#include "imaging/color/color_distance.h"
#include "imaging/color/level_counts.h"
#include "imaging/drawing/fills.h"
#include "imaging/filters/convolution.h"
#include "imaging/scaling/reduction.h"
#include "imaging/turning/quarter_turns.h"

namespace yelm {
namespace {

constexpr int kSide = LayerRecord::kBlockPixels;
constexpr int kColorChannels[] = {kBlue, kGreen, kRed};

// Either test is enough: a green level that is off by 7 fails the first, which allows 6, but can
// still pass by the L*u*v* distance.
bool LooksLike(Bgr color, Bgr background) {
  constexpr Bgr kTolerances = {18, 6, 12};
  constexpr double kMaxLuvDistance = 4;
  const auto is_near = [&](int c) { return std::abs(color[c] - background[c]) <= kTolerances[c]; };
  return std::ranges::all_of(kColorChannels, is_near) || ComputeLuvDistance(color, background) <= kMaxLuvDistance;
}

bool IsPlain(ImageView image, const Rect& block, Bgr background) {
  for (int y = block.top; y <= block.bottom; ++y) {
    for (int x = block.left; x <= block.right; ++x) {
      if (!LooksLike(ColorAt(image.pixel(x, y)), background)) return false;
    }
  }
  return true;
}

// In the mask that comes back, light pixels have a known colour and dark ones are holes.
Result<MaskedImage> ReduceUnderLayer(ImageView color, const LayerRecord& layer) {
  return DownscaleWithMask(CopyImageRect(color, layer.page_box()), layer.auxImage, layer.reduction,
                           PartialBlocks::kKeep);
}

// With the block's other pixels, each weighted by the inverse square of its distance.
void FillHolesOfBlock(MaskedImage& reduced, const Rect& block) {
  constexpr int kWeightScale = 128;
  // A block without any known colour would leave the weights below at zero, so it turns white.
  if (!HasPixelOfShade(reduced.mask, block, Shade::kLight))
    return FillRect(reduced.image, block, {kWhite, kWhite, kWhite});
  const int area = block.width() * block.height();
  // The mask is not updated, so a filled hole never feeds another. Holes are dark and sources
  // light, so the two never coincide and the squared distance is at least 1.
  ForEachPixelOfShade(reduced.mask, block, Shade::kDark, [&](int hole_x, int hole_y) {
    std::array<int, 3> sums{};
    int weights = 0;
    ForEachPixelOfShade(reduced.mask, block, Shade::kLight, [&](int x, int y) {
      const int squared_distance = Square(x - hole_x) + Square(y - hole_y);
      weights += area * kWeightScale / squared_distance;
      for (const int c : kColorChannels) sums[c] += reduced.image.pixel(x, y)[c] * area / squared_distance;
    });
    // With an area of 64, a level of 100 next to the hole and one of 200 two pixels away give sums
    // of 6400 + 3200 and weights of 8192 + 2048, thus 9600 * 128 / 10240 = 120.
    for (const int c : kColorChannels)
      reduced.image.pixel(hole_x, hole_y)[c] = ClampToByte(sums[c] * kWeightScale / weights);
  });
}

// The weights are 4 for the centre, 2 beside it and 1 at the corners. Dividing by those in use
// keeps the brightness at the block's border, where their total falls from 16 to 12, or to 9 in a
// corner.
void BlurPixelWithin(ImageView image, const Rect& block, PixelPoint centre, uint8_t* target) {
  const Rect window = Rect{centre.x, centre.y, centre.x, centre.y}.Grown(1, 1).ClippedTo(block);
  std::array<int, 3> sums{};
  int weights = 0;
  for (int y = window.top; y <= window.bottom; ++y) {
    for (int x = window.left; x <= window.right; ++x) {
      const int weight = (x == centre.x ? 2 : 1) * (y == centre.y ? 2 : 1);
      weights += weight;
      for (const int c : kColorChannels) sums[c] += weight * image.pixel(x, y)[c];
    }
  }
  for (const int c : kColorChannels) target[c] = static_cast<uint8_t>(sums[c] / weights);
}

Image SmoothWithinBlocks(ImageView image) {
  Image smoothed = CreateImageLike(image);
  ForEachBlockOf(image, kSide, [&](PixelPoint, const Rect& block) {
    for (int y = block.top; y <= block.bottom; ++y) {
      for (int x = block.left; x <= block.right; ++x) BlurPixelWithin(image, block, {x, y}, smoothed.pixel(x, y));
    }
  });
  return smoothed;
}

struct RunEstimate {
  Image colors;
  Image distances;  // to the nearer known pixel, at most 255
};

RunEstimate InterpolateRowRuns(ImageView image, ImageView valid) {
  RunEstimate estimate{CopyImageRecord(image), Image(image.size(), PixelFormat::kGray, {}, 255)};
  for (int y = 0; y < image.height(); ++y) {
    ForEachBlackRun(valid.row(y), image.width(), [&](Span gap) {
      if (gap.length() == image.width())
        return FillRect(estimate.colors, {0, y, gap.last, y}, {kWhite, kWhite, kWhite});
      // A gap at the start or end of a row has one known neighbour, which then serves as both ends
      // and gives a constant colour.
      const int from = gap.first > 0 ? gap.first - 1 : gap.last + 1;
      const int to = gap.last + 1 < image.width() ? gap.last + 1 : from;
      for (int x = gap.first; x <= gap.last; ++x) {
        estimate.distances.row(y)[x] = ClampToByte(std::min(std::abs(x - from), std::abs(x - to)));
        for (const int c : kColorChannels) {
          const int start = image.pixel(from, y)[c];
          // Between 100 at x = 2 and 140 at x = 6 the gap is 3 long, and its pixels become 110,
          // 120 and 130.
          const int rise = MulDiv(image.pixel(to, y)[c] - start, x - from, gap.length() + 1);
          estimate.colors.pixel(x, y)[c] = static_cast<uint8_t>(start + rise);
        }
      }
    });
  }
  return estimate;
}

RunEstimate InterpolateColumnRuns(ImageView image, ImageView valid) {
  // The columns become rows for the call, and the same turn brings the results back, which relies
  // on its undoing itself.
  const RunEstimate turned = InterpolateRowRuns(RotateQuarterAndFlip(image), RotateQuarterAndFlip(valid));
  return {RotateQuarterAndFlip(turned.colors), RotateQuarterAndFlip(turned.distances)};
}

}  // namespace

Result<Bgr> FindPageBackgroundColor(ImageView color, LayerRecord& background) {
  YELM_ASSIGN(const Image reduced, BuildLayerColorImage(color, background.maskImage, background.reduction));
  ChannelCounts counts{};
  ForEachBlockOf(reduced, kSide, [&](PixelPoint block, const Rect& pixels) {
    if (CellOf(background, block) != kBlockUnused) CountChannelLevels(reduced, pixels, counts);
  });
  if (TotalOf(counts[kBlue]) == 0) return Bgr{kWhite, kWhite, kWhite};
  // Each channel is judged by itself, so this combination need not occur in any pixel.
  const Bgr commonest{ModeOf(counts[kBlue]), ModeOf(counts[kGreen]), ModeOf(counts[kRed])};
  ForEachBlockOf(reduced, kSide, [&](PixelPoint block, const Rect& pixels) {
    uint8_t& cell = CellOf(background, block);
    if (cell == kBlockUsed && IsPlain(reduced, pixels, commonest)) cell = kBlockPlain;
  });
  return commonest;
}

Result<Image> BuildBlockLayerColor(ImageView color, const LayerRecord& layer) {
  YELM_ASSIGN(MaskedImage reduced, ReduceUnderLayer(color, layer));
  ForEachBlockOf(reduced.image, kSide, [&](PixelPoint, const Rect& block) { FillHolesOfBlock(reduced, block); });
  return SmoothWithinBlocks(reduced.image);
}

Result<Image> BuildBlockLayerColorByRuns(ImageView color, const LayerRecord& layer) {
  YELM_ASSIGN(MaskedImage reduced, ReduceUnderLayer(color, layer));
  const RunEstimate across = InterpolateRowRuns(reduced.image, reduced.mask);
  const RunEstimate down = InterpolateColumnRuns(reduced.image, reduced.mask);
  ForEachPixelOfShade(reduced.mask, reduced.mask.bounds(), Shade::kDark, [&](int x, int y) {
    // Distances in a gap run from 1 to 255, so no weight is zero. Distances of 2 and 5 weigh 127
    // and 51, and levels of 100 and 200 then give 22900 / 178 = 128.
    const int across_weight = 255 / across.distances.row(y)[x];
    const int down_weight = 255 / down.distances.row(y)[x];
    for (const int c : kColorChannels) {
      const int sum = across_weight * across.colors.pixel(x, y)[c] + down_weight * down.colors.pixel(x, y)[c];
      reduced.image.pixel(x, y)[c] = static_cast<uint8_t>(sum / (across_weight + down_weight));
    }
  });
  return Convolve3x3(reduced.image);
}

}  // namespace yelm
