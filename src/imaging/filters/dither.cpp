/*
 * Finds areas of an image that look dithered and blurs only those. The image is divided into
 * blocks of 8 x 8 pixels, and the number of abrupt dark-to-light steps in each decides whether it
 * is marked in a strong and a weak map, at one pixel per block. The two maps are merged into
 * regions, tidied by size, and turned back into pixel boxes for BlurBox. The maps carry a
 * resolution in blocks per inch, which the size limits rely on.
 */
#include "imaging/filters/dither.h"

#include "core/arithmetic.h"
#include "imaging/bitonal/morphology.h"
#include "imaging/bitonal/run_painting.h"
#include "imaging/channel_dispatch.h"
#include "imaging/filters/convolution.h"

namespace yelm {
namespace {

constexpr int kBlockSide = 8;      // pixels
constexpr int kFlatRange = 20;     // levels
constexpr int kGentleStep = 12;    // levels
// Out of 112 pairs of neighbours in a block, 56 across and 56 down.
constexpr int kStrongAbove = 24;   // steps in a block
constexpr int kWeakAbove = 14;     // steps in a block
constexpr int kSeedSideAbove = 3;  // blocks

// The extremes of each column of samples over the rows of a block.
YELM_VECTORISED void FindColumnExtremes(const uint8_t* const* rows, int count, uint8_t* __restrict lowest,
                                        uint8_t* __restrict highest) {
  // Needs kBlockSide rows. One pass serves a whole row of blocks, so CountRisingSteps has only
  // eight columns per channel left to combine.
  std::copy_n(rows[0], count, lowest);
  std::copy_n(rows[0], count, highest);
  for (int y = 1; y < kBlockSide; ++y) {
    const uint8_t* row = rows[y];
    for (int i = 0; i < count; ++i) {
      lowest[i] = std::min(lowest[i], row[i]);
      highest[i] = std::max(highest[i], row[i]);
    }
  }
}

// `lowest` and `highest` are the extremes of the block's columns, and `offset` is where it starts in the rows.
template <int kChannels>
int CountRisingSteps(const uint8_t* const* rows, int offset, const uint8_t* lowest, const uint8_t* highest) {
  // The spare fourth byte does not take part.
  constexpr int kColors = std::min(kChannels, 3);
  int middle[kColors];
  bool flat = true;
  for (int c = 0; c < kColors; ++c) {
    int low = kWhite;
    int high = kBlack;
    for (int x = 0; x < kBlockSide; ++x) {
      low = std::min<int>(low, lowest[x * kChannels + c]);
      high = std::max<int>(high, highest[x * kChannels + c]);
    }
    middle[c] = (low + high) / 2;
    flat = flat && high - low <= kFlatRange;
  }
  // All colours have to be flat. This keeps noise on plain paper from being counted around a
  // middle level that means little there.
  if (flat) return 0;

  // A step counts if any colour crosses its middle level upwards by more than kGentleStep, and
  // counts once however many colours do.
  const auto rises = [&](const uint8_t* from, const uint8_t* to) {
    bool any = false;
    for (int c = 0; c < kColors; ++c)
      any |= (from[c] <= middle[c]) & (to[c] > middle[c]) & (to[c] - from[c] > kGentleStep);
    return any ? 1 : 0;
  };
  // Only steps to the right and downwards are looked at. A checkerboard of single pixels at 50 and
  // 200 has the middle 125 and gives 28 + 28 = 56 steps, whereas one upright edge from dark to
  // light gives 8 and stays below both limits.
  int steps = 0;
  for (int y = 0; y < kBlockSide; ++y) {
    for (int x = 0; x < kBlockSide; ++x) {
      const int at = offset + x * kChannels;
      if (x + 1 < kBlockSide) steps += rises(rows[y] + at, rows[y] + at + kChannels);
      if (y + 1 < kBlockSide) steps += rises(rows[y] + at, rows[y + 1] + at);
    }
  }
  return steps;
}

bool Touches(const Component& component, ImageView marks) {
  return std::ranges::any_of(component.runs, [&](const Run& run) {
    // The search ends just after the run, so a position beyond run.last means that no mark was
    // found.
    return FindShadeInRow(marks.row(run.row), run.first, run.last + 1, Shade::kDark) <= run.last;
  });
}

// A weak area is kept whole if it touches a large enough strong one. The strong limit is the
// higher of the two, so a strong block is also marked as weak, and each seed lies within some weak
// area.
Result<Image> KeepSeededAreas(const DitherMaps& maps) {
  YELM_ASSIGN(const ComponentSet strong, FindComponents(maps.strong));
  YELM_ASSIGN(const ComponentSet weak, FindComponents(maps.weak));
  Image seeds = CreateImageLike(maps.strong, kWhite);
  for (const Component& area : strong) {
    // A seed needs at least four blocks, or 32 pixels, along its longer side.
    if (std::max(area.width(), area.height()) > kSeedSideAbove) PaintRunsBlack(area, seeds);
  }
  Image kept = CreateImageLike(maps.strong, kWhite);
  for (const Component& area : weak) {
    if (Touches(area, seeds)) PaintRunsBlack(area, kept);
  }
  return kept;
}

Status RemoveSmallAreas(MutableImageView map, Shade shade) {
  YELM_ASSIGN(const ComponentSet areas, FindComponents(map, {.shade = shade}));
  const auto paint_over = shade == Shade::kDark ? PaintRunsWhite : PaintRunsBlack;
  for (const Component& area : areas) {
    // Half an inch, measured in blocks: 300 dpi gives the map 37 per inch, so areas whose longer
    // side is under 18 blocks are painted over.
    if (std::max(area.width(), area.height()) < map.x_dpi() / 2) paint_over(area, map, {});
  }
  return kOk;
}

}  // namespace

Image SmoothMarkedBlocks(ImageView image) {
  Image smoothed = CopyImageRecord(image);
  const Result<Image> regions = SelectDitherRegions(ClassifyDitherBlocks(image));
  // If the regions cannot be found, the caller gets an unchanged copy and no error.
  if (!regions.ok()) return smoothed;
  for (int y = 0; y < regions->height(); ++y) {
    ForEachBlackRun(regions->row(y), regions->width(), [&](Span blocks) {
      // Blocks 2 to 4 of row 1 become columns 16 to 39 and rows 8 to 15. Boxes may run past the
      // image, as BlurBox clips them.
      const Rect box{blocks.first * kBlockSide, y * kBlockSide, (blocks.last + 1) * kBlockSide - 1,
                     (y + 1) * kBlockSide - 1};
      // Reads from the original and writes to the copy, so neighbouring boxes do not blur each
      // other's results again.
      BlurBox(image, box, smoothed);
    });
  }
  return smoothed;
}

DitherMaps ClassifyDitherBlocks(ImageView image) {
  const Size blocks{DivideRoundingUp(image.width(), kBlockSide), DivideRoundingUp(image.height(), kBlockSide)};
  const Image blank(blocks, PixelFormat::kBitonal, {image.x_dpi() / kBlockSide, image.y_dpi() / kBlockSide}, kWhite);
  DitherMaps maps{CopyImageRecord(blank), CopyImageRecord(blank)};
  if (image.is_bitonal()) return maps;
  Bytes lowest(image.row_bytes());
  Bytes highest(image.row_bytes());
  // The last row and column of blocks are left out, here and in the loop below, because the image
  // may end inside them: a width of 20 makes three blocks, the third with only four columns.
  for (int y = 0; y < blocks.height - 1; ++y) {
    const uint8_t* const* rows = image.row_table() + y * kBlockSide;
    FindColumnExtremes(rows, image.row_bytes(), lowest.data(), highest.data());
    WithChannels(image, [&](auto channels) {
      for (int x = 0; x < blocks.width - 1; ++x) {
        const int offset = x * kBlockSide * channels;
        const int steps = CountRisingSteps<channels>(rows, offset, &lowest[offset], &highest[offset]);
        if (steps > kStrongAbove) SetBlack(maps.strong.row(y), x);
        if (steps > kWeakAbove) SetBlack(maps.weak.row(y), x);
      }
    });
  }
  return maps;
}

Result<Image> SelectDitherRegions(const DitherMaps& maps) {
  YELM_ASSIGN(Image regions, KeepSeededAreas(maps));
  // Two dilations close gaps between nearby areas; the single erosion takes back one of them,
  // leaving a margin of about one block.
  DilateBitonal3x3(regions);
  DilateBitonal3x3(regions);
  ErodeBitonal3x3(regions);
  // Small marked areas go first; the search for small holes then works on the map without them.
  YELM_TRY(RemoveSmallAreas(regions, Shade::kDark));
  YELM_TRY(RemoveSmallAreas(regions, Shade::kLight));
  return regions;
}

}  // namespace yelm
