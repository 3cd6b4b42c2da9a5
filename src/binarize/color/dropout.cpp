/*
 * Finds the main printed colour of a page and whitens everything that a pair of lookup tables
 * built from it does not keep. The tight table gives a bitonal map of stroke cores, which is
 * cleared of lone pixels and specks. The loose table then lets these cores grow back by one pixel
 * to recover their edges. Only the pixels black in the final map are copied onto a white image.
 * The source image must stay unchanged until then, since both tables are applied to it.
 */
#include "binarize/color/dropout.h"

#include <cstdlib>

#include "binarize/color/color_clusters.h"
#include "core/arithmetic.h"
#include "imaging/bitonal/despeckle.h"
#include "imaging/bitonal/runs.h"
#include "imaging/channel_dispatch.h"
#include "imaging/geometry/tetragon.h"

namespace yelm {
namespace {

constexpr int kClustersExamined = 20;
constexpr int kLeastDropoutSpread = 25;
constexpr int kNeutralSpread = 8;
constexpr int kSaturatedSpread = 80;
constexpr int kTableSide = 64;
// With 64 entries a side, one entry covers 4 levels of each channel.
constexpr int kLevelsPerEntry = 256 / kTableSide;
constexpr int kSpeckSize = 3;  // pixels at 300 dpi

int SpreadOf(Bgr color) { return std::ranges::max(color) - std::ranges::min(color); }

// The darkest colour that covers a square inch.
Result<Bgr> FindDropoutColor(ImageView image, const ColorDropoutSettings& settings) {
  Vector<Span> rows(image.height(), Span{0, image.width()});
  LimitRowSpansToMargin(rows, image.width(), ScaleToResolution(settings.step_inside, image.x_dpi(), 300));
  // The spans start out with last one past the final column. The decrement turns it into the last
  // column itself, the inclusive form that the run loops here also use.
  for (Span& row : rows) --row.last;
  YELM_ASSIGN(
      const DominantColors colors,
      FindDominantColors(image, {}, rows, {.radius = settings.cluster_distance, .cluster_limit = kClustersExamined}));
  // This light grey is the answer if no cluster qualifies. Its spread is 0, so the tolerance
  // becomes 0 and no pixel counts as near it; light and saturated pixels are still dropped.
  Bgr darkest{240, 240, 240};
  int least_luminance = INT_MAX;
  for (const ColorClusterRecord& cluster : colors.clusters) {
    const int luminance = TruncToInt(LuminanceOf(cluster));
    // The spread test keeps black and grey print from being chosen, however dark it is. At 300 dpi
    // a cluster needs more than 90000 pixels, and the 64-bit product cannot overflow.
    if (luminance >= least_luminance || SpreadOf(cluster.color()) < kLeastDropoutSpread ||
        cluster.count <= int64_t{image.x_dpi()} * image.y_dpi())
      continue;
    least_luminance = luminance;
    darkest = cluster.color();
  }
  return darkest;
}

// The tight rule finds the cores of strokes, and the loose one their edges.
enum class Fit { kTight, kLoose };

struct DropoutColorParams {
  DropoutColorParams(Bgr dropped, Fit fit, int strength) : color(dropped) {
    const int brightest = std::ranges::max(color);
    // The last term lowers the limit for dark colours. At strength 50, a brightest channel of 200
    // gives min(200, 190, 320) = 190, but one of 80 gives 80 + 0.75 * 40 = 110.
    limit = std::min(
        {200, 160 + strength * 60 / 100, brightest + TruncToInt((1 - (100 - strength) / 200.0) * (brightest - 40))});
    // A tolerance of 0 switches IsNear off for the loose fit, as no difference is below 0. A tight
    // fit at strength 50 takes half the spread, so a spread of 160 gives 80.
    tolerance = fit == Fit::kTight ? SpreadOf(color) * (70 - strength * 40 / 100) / 100 : 0;
    line_top = limit + (fit == Fit::kLoose ? 20 : 0);
    line_base = std::ranges::min(color) + (fit == Fit::kLoose ? 10 : 0);
  }

  bool IsNear(Bgr pixel, double scale) const {
    return std::ranges::equal(
        color, pixel, [&](int own, int level) { return std::abs(TruncToInt(own * scale) - level) < tolerance; });
  }

  // The order matters: nearly neutral pixels are kept before any other test can drop them. Then
  // strongly saturated pixels and those near the colour go, and last those above the line.
  bool Keeps(Bgr pixel) const {
    if (SpreadOf(pixel) <= kNeutralSpread) return true;
    if (SpreadOf(pixel) > kSaturatedSpread || IsNear(pixel, 1)) return false;
    const auto dot = [&](Bgr other) {
      return color[kBlue] * other[kBlue] + color[kGreen] * other[kGreen] + color[kRed] * other[kRed];
    };
    // Projects the pixel onto the dropped colour, so that a lighter tint is compared with the
    // colour scaled up to match. The divisor is not zero, because the colour is either the light
    // grey or has a spread of at least 25.
    const double lightness = static_cast<double>(dot(pixel)) / dot(color);
    if (lightness >= 1 && IsNear(pixel, lightness)) return false;
    // The line equation multiplied by line_top, which avoids a division. With a top of 190 and a
    // base of 40, a pixel whose darkest channel is 50 is kept while its brightest is at most 79.
    return line_top * std::ranges::max(pixel) - (line_top - line_base) * std::ranges::min(pixel) < line_top * line_base;
  }

  Bgr color;
  int limit;  // no channel of a kept pixel reaches it
  int tolerance;
  // A kept pixel lies below the line from (0, base) to (top, top), with its darkest channel as x and its brightest as
  // y.
  int line_top;
  int line_base;
};

// Blue is the most significant index. Levels 200, 100 and 50 become 50, 25 and 12, which gives (50
// * 64 + 25) * 64 + 12 = 206412.
constexpr int EntryOf(int blue, int green, int red) {
  return (blue / kLevelsPerEntry * kTableSide + green / kLevelsPerEntry) * kTableSide + red / kLevelsPerEntry;
}

// Judges each entry by the middle of its cell. Entries from the limit's cell upwards are not
// visited and so count as dropped: a limit of 190 ends the loops at 188. The limit is at most 200,
// so the byte counters cannot wrap.
Bytes BuildDropoutColorTable(const DropoutColorParams& params) {
  Bytes keeps(kTableSide * kTableSide * kTableSide);
  constexpr uint8_t kMiddle = kLevelsPerEntry / 2;
  const int end = params.limit / kLevelsPerEntry * kLevelsPerEntry;
  for (uint8_t blue = kMiddle; blue < end; blue += kLevelsPerEntry) {
    for (uint8_t green = kMiddle; green < end; green += kLevelsPerEntry) {
      for (uint8_t red = kMiddle; red < end; red += kLevelsPerEntry)
        keeps[EntryOf(blue, green, red)] = params.Keeps({blue, green, red}) ? 1 : 0;
    }
  }
  return keeps;
}

// A grey pixel is looked up as three equal channels. It is therefore neutral, and only the limit
// decides about it.
bool IsKept(const Bytes& table, const uint8_t* pixel, int channels) {
  return table[channels == 1 ? EntryOf(*pixel, *pixel, *pixel) : EntryOf(pixel[kBlue], pixel[kGreen], pixel[kRed])] !=
         0;
}

// Black where the table keeps the pixel.
Image KeepMap(ImageView image, const Bytes& table) {
  Image map(image.size(), PixelFormat::kBitonal, image.resolution(), kWhite);
  WithChannels(image, [&](auto channels) {
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (IsKept(table, image.row(y) + x * channels, channels)) SetBlack(map.row(y), x);
      }
    }
  });
  return map;
}

// The fringe of a dropped rule is one pixel thin, so it has no company either in its row or in its column.
Image WithoutLonePixels(ImageView map, int reach) {
  const auto has_company = [&](int position, int length, auto is_black) {
    // Pixels within reach of the border count as accompanied, which also keeps the lookups below
    // inside the map.
    if (position < reach || position >= length - reach) return true;
    for (int step = 1; step < reach; ++step) {
      if (is_black(position - step) || is_black(position + step)) return true;
    }
    return false;
  };
  Image kept = CopyImageRecord(map);
  for (int y = 0; y < map.height(); ++y) {
    ForEachBlackRun(map.row(y), map.width(), [&](Span run) {
      for (int x = run.first; x <= run.last; ++x) {
        // One missing direction is enough to remove a pixel. The test reads map and writes kept,
        // so one removal cannot cause the next.
        if (!has_company(x, map.width(), [&](int column) { return IsBlack(map.row(y), column); }) ||
            !has_company(y, map.height(), [&](int row) { return IsBlack(map.row(row), x); })) {
          SetWhite(kept.row(y), x);
        }
      }
    });
  }
  return kept;
}

Image WithEdgesRegrown(ImageView cores, ImageView image, const Bytes& loose_table) {
  Image kept = CopyImageRecord(cores);
  for (int y = 1; y < cores.height() - 1; ++y) {
    // Leaving out the outer rows and the last column keeps the 3 by 3 neighbourhood inside the
    // image. Growth is read from cores and not from kept, so it stops after one pixel.
    ForEachBlackRun(cores.row(y), cores.width() - 1, [&](Span run) {
      if (run.last == 0) return;
      for (int row = y - 1; row <= y + 1; ++row) {
        for (int x = std::max(run.first - 1, 0); x <= run.last + 1; ++x) {
          if (IsKept(loose_table, image.pixel(x, row), image.channels())) SetBlack(kept.row(row), x);
        }
      }
    });
  }
  return kept;
}

Image KeptPixels(ImageView image, ImageView map) {
  Image result = CreateImageLike(image, kWhite);
  for (int y = 0; y < image.height(); ++y) {
    ForEachBlackRun(map.row(y), image.width(), [&](Span run) {
      for (int x = run.first; x <= run.last; ++x)
        std::copy_n(image.pixel(x, y), ColorChannelsOf(image), result.pixel(x, y));
    });
  }
  return result;
}

}  // namespace

Status DropOutColors(const ColorDropoutSettings& settings, Image& image) {
  if (image.is_bitonal()) return kOk;
  if (image.x_dpi() <= 0 || image.y_dpi() <= 0) return kBadResolution;
  YELM_ASSIGN(const Bgr color, FindDropoutColor(image, settings));
  const int strength = settings.strength;
  // The reach grows with the square of the strength: 8 up to strength 50, 20 at 80 and 32 at 100.
  Image cores = WithoutLonePixels(KeepMap(image, BuildDropoutColorTable({color, Fit::kTight, strength})),
                                  std::max(8, strength * 32 / 100 * strength / 100));
  YELM_TRY(DespeckleBitonal(cores, ScaleToResolution(kSpeckSize, image.x_dpi(), 300), Connectivity::kEight));
  image = KeptPixels(image, WithEdgesRegrown(cores, image, BuildDropoutColorTable({color, Fit::kLoose, strength})));
  return kOk;
}

}  // namespace yelm
