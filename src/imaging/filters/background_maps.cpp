/*
 * Separates a scan's content from its backing in two independent ways. The edge map grades each
 * sample by its contrast with its neighbours and by how far it leaves the limits. The border mask
 * marks pixels that may be backing, keeps only the connected regions that touch the image's edge,
 * grows them, and can finally discard the result if streaks have cut it up. Within the mask the
 * meaning of black changes once: candidates are black until MarkCandidates inverts them, and white
 * from then on.
 */
#include "imaging/filters/background_maps.h"

#include "core/arithmetic.h"
#include "core/containers.h"
#include "imaging/bitonal/morphology.h"
#include "imaging/bitonal/run_painting.h"
#include "imaging/channel_dispatch.h"
#include "imaging/color/conversions.h"
#include "imaging/drawing/fills.h"

namespace yelm {
namespace {

constexpr int kForcedFrame = 2;  // pixels
constexpr int kWidePiecesPerInch = 10;

// A colour's bytes repeated along a row of the image, so that a loop need not know which channel it is in.
Bytes RowOf(Bgr color, ImageView image) {
  Bytes row(image.row_bytes());
  // For four channels the indices run 0, 1, 2, 0, so the spare byte borrows the first colour's
  // limit; for grey each byte is the first.
  for (int i = 0; i < Count(row); ++i) row[i] = color[i % image.channels() % 3];
  return row;
}

// `rows` points into the row table, and the rows before and after must exist. The first and last
// pixel are not written, as they lack a neighbour.
YELM_VECTORISED void MapEdgesInRow(const uint8_t* const* rows, const uint8_t* lower, const uint8_t* upper, int channels,
                                   int row_bytes, uint8_t* __restrict out) {
  const uint8_t* above = rows[-1];
  const uint8_t* here = rows[0];
  const uint8_t* below = rows[1];
  const auto larger = [](uint8_t a, uint8_t b) { return a > b ? a : b; };
  const auto smaller = [](uint8_t a, uint8_t b) { return a < b ? a : b; };
  for (ptrdiff_t i = channels; i < row_bytes - channels; ++i) {
    const uint8_t level = here[i], left = here[i - channels], right = here[i + channels];
    // Including the lower limit turns a shortfall into a difference, and including the level
    // itself keeps both differences from going negative. For level 100, neighbours from 90 to 110
    // and limits 120 to 200, highest is 120 and lowest 90, so the result is 255 - 20 = 235.
    const uint8_t highest = larger(larger(larger(left, right), larger(above[i], below[i])), larger(lower[i], level));
    const uint8_t lowest =
        smaller(smaller(smaller(left, right), smaller(above[i], below[i])), smaller(upper[i], level));
    out[i] = static_cast<uint8_t>(kWhite - larger(highest - level, level - lowest));
  }
}

template <int kChannels>
YELM_VECTORISED void DarkenBacking(const uint8_t* __restrict pixels, ChannelLimits limits, uint8_t* __restrict out,
                                   ptrdiff_t width) {
  for (ptrdiff_t x = 0; x < width; ++x) {
    // Bitwise flags instead of branches keep the loop fit for vectorising. `lit` stays 0 only if
    // the colour samples are all 0. With grey limits 10 to 40, levels 25 and 0 come out black as
    // candidates, 5 and 90 white.
    uint8_t outside = 0;
    uint8_t lit = 0;
    for (int c = 0; c < std::min(kChannels, 3); ++c) {
      const uint8_t level = pixels[x * kChannels + c];
      outside |= level < limits.lower[c];
      outside |= level > limits.upper[c];
      lit |= level;
    }
    out[x] = (outside & (lit != 0)) != 0 ? kWhite : kBlack;
  }
}

// White for everything that may be backing, with the frame and a pixel's growth to bridge specks of dust.
Image MarkCandidates(ImageView image, const ChannelLimits& limits) {
  Image levels = Image::Uninitialised(image.size(), PixelFormat::kGray, image.resolution());
  for (int y = 0; y < levels.height(); ++y) {
    WithChannels(image,
                 [&](auto channels) { DarkenBacking<channels>(image.row(y), limits, levels.row(y), image.width()); });
  }
  Image mask = ThresholdImage(levels, kWhite);
  const auto [left, top, right, bottom] = mask.bounds();
  // The frame is made a candidate whatever it shows, so that backing which almost reaches the edge
  // is still joined to it.
  FillBitonalRect(mask, {left, top, right, top + kForcedFrame - 1}, false);
  FillBitonalRect(mask, {left, bottom - kForcedFrame + 1, right, bottom}, false);
  FillBitonalRect(mask, {left, top, left + kForcedFrame - 1, bottom}, false);
  FillBitonalRect(mask, {right - kForcedFrame + 1, top, right, bottom}, false);
  // Dilation grows black, so it has to come while the candidates are black; after the inversion it
  // would shrink them.
  DilateBitonal3x3(mask);
  InvertImageBytes(mask);
  return mask;
}

Status KeepAndGrowBorderRegions(MutableImageView mask, int growth) {
  YELM_ASSIGN(const ComponentSet regions, FindComponents(mask, {.shade = Shade::kLight}));
  // A region is an island if its box stays clear of the outermost rows and columns.
  const auto is_island = [&](const Component& region) { return mask.bounds().Grown(-1, -1).Contains(region.box); };
  // Islands are erased before the growth; the other way round, erasing could blacken pixels that a
  // border region had just gained.
  for (const Component& region : regions) {
    if (is_island(region)) PaintRunsBlack(region, mask);
  }
  if (growth < 1) return kOk;
  // No image is larger, so the limit loses nothing, and it keeps the grown coordinates from
  // overflowing.
  growth = std::min(growth, kMaxImageSide);
  for (const Component& region : regions) {
    if (is_island(region)) continue;
    for (const Run& run : region.runs) {
      // Growth works from the runs found earlier, so it does not feed on itself. With growth 2, a
      // run over columns 5 to 9 of row 4 whitens columns 3 to 11 of rows 2 to 6.
      FillBitonalRect(mask, Rect{run.first, run.row, run.last, run.row}.Grown(growth, growth), true);
    }
  }
  return kOk;
}

Result<bool> IsCutByStreaks(ImageView mask, int percentage) {
  YELM_ASSIGN(const ShadeRuns page, BuildRuns(mask, Shade::kDark));
  // At 300 dpi a dark run has to span at least 32 pixels.
  const auto is_wide = [&](const Run& run) { return run.last - run.first > mask.x_dpi() / kWidePiecesPerInch; };
  // Half an inch at the top and bottom is not examined; an image no taller than that has no cut
  // rows.
  const int skipped = std::max(mask.y_dpi() / 2, 0);
  int cut_rows = 0;
  int64_t pieces = 0;
  for (int y = skipped; y < mask.height() - skipped; ++y) {
    const int64_t wide = std::ranges::count_if(page.InRow(y), is_wide);
    if (wide < 2) continue;
    ++cut_rows;
    pieces += wide;
  }
  // At 300 dpi, 400 cut rows and a percentage of 250 need more than 1000 pieces. A cut row has at
  // least two, so a percentage below 200 leaves the decision to the number of rows.
  return cut_rows > mask.x_dpi() && pieces > MulDiv(cut_rows, percentage, 100);
}

}  // namespace

Result<Image> ComputeEdgeMap(ImageView image, const ChannelLimits& limits) {
  if (image.is_bitonal()) return kBadPixelFormat;
  // Starts out white because the loop skips the outer rows and MapEdgesInRow the outer pixels; an
  // image of fewer than three rows stays white.
  Image edges(image.size(), image.format(), image.resolution(), kWhite);
  const Bytes lower = RowOf(limits.lower, image);
  const Bytes upper = RowOf(limits.upper, image);
  for (int y = 1; y < edges.height() - 1; ++y) {
    MapEdgesInRow(image.row_table() + y, lower.data(), upper.data(), image.channels(), image.row_bytes(), edges.row(y));
  }
  return edges;
}

Result<Image> BuildBorderBackgroundMask(ImageView image, const ChannelLimits& limits,
                                        const BorderMaskOptions& options) {
  if (image.is_bitonal()) return kBadPixelFormat;
  Image mask = MarkCandidates(image, limits);
  YELM_TRY(KeepAndGrowBorderRegions(mask, options.growth));
  if (!options.test_for_streaks) return mask;
  // Judged on the grown mask, so a larger growth can close narrow cuts and change the verdict.
  YELM_ASSIGN(const bool streaked, IsCutByStreaks(mask, options.streak_percentage));
  if (streaked) FillImageRecord(mask, kBlack);
  return mask;
}

}  // namespace yelm
