/*
 * Takes pixels with false colour out of the count by setting them to kNoCluster in page.counted,
 * while page.clusters keeps every label. Fringes are looked for around clusters that pass as ink,
 * and streaks in lines where one cluster is unusually frequent. Both use half of fringe_radius as
 * their reach.
 */
#include "binarize/color/false_color_removal.h"

namespace yelm {
namespace {

// Taking the darkest of four pixels lowers every level by about this.
constexpr int kReductionDarkening = 12;

// With the default levels, dark is 52 and light is 116. A cluster is ink if its luminance is below
// 52 and its brightest channel below 84. Up to 116 it must be nearly neutral, and more so the
// lighter it is: at luminance 76 the spread must stay below 10.
bool IsInk(const ColorClusterRecord& cluster, const ColorDetectSettings& settings) {
  const int dark = settings.dark_gray - kReductionDarkening;
  const int light = settings.light_gray - kReductionDarkening;
  const double luminance = LuminanceOf(cluster);
  return (luminance < dark && std::ranges::max(cluster.color()) < (light + dark) / 2) ||
         (luminance < light && (light - luminance) * 0.25 > SpreadOf(cluster));
}

// The lines along `axis` are rows here.
void RemoveStreaks(ClusteredPage& page, Axis axis, int most, int threshold, int radius) {
  const bool horizontal = axis == Axis::kHorizontal;
  const Rect bounds = horizontal ? page.counted.bounds() : page.counted.bounds().Transposed();
  const auto at = [&](MutableImageView image, int x, int y) -> uint8_t& {
    return horizontal ? image.row(y)[x] : image.row(x)[y];
  };
  Vector<Vector<int>> counts(page.colors.size(), Vector<int>(bounds.height()));
  page.ForEachPixel([&](int x, int y) {
    // Counts come from the full labels, so pixels that are already discounted still help to reveal
    // a streak.
    if (const uint8_t cluster = page.clusters.row(y)[x]; cluster != kNoCluster) ++counts[cluster][horizontal ? y : x];
  });

  // Only in rows do the pixels that are already discounted stay out of a streak.
  const MutableImageView members = horizontal ? page.counted : page.clusters;
  for (int cluster = 0; cluster < Count(counts); ++cluster) {
    for (int streak = 0; streak < most; ++streak) {
      const auto fullest = std::ranges::max_element(counts[cluster]);
      // Taking the count and zeroing it lets the next round find the next fullest line. A count
      // equal to the threshold is not a streak.
      if (std::exchange(*fullest, 0) <= threshold) break;
      const auto line = static_cast<int>(fullest - counts[cluster].begin());
      const Span band = Span{line - radius, line + radius}.ClippedTo(bounds.rows());
      for (int x = 0; x < bounds.width(); ++x) {
        if (at(members, x, line) != cluster) continue;
        // Clears the band across the streak whatever cluster its pixels belong to, ink included.
        for (int y = band.first; y <= band.last; ++y) at(page.counted, x, y) = kNoCluster;
      }
    }
  }
}

}  // namespace

void RemoveColorFringes(ClusteredPage& page, const ColorDetectSettings& settings) {
  const int radius = settings.fringe_radius / 2;
  if (radius <= 0) return;
  // The extra element makes kNoCluster a valid index, and it is never ink.
  std::array<bool, kNoCluster + 1> is_ink{};
  for (int cluster = 0; cluster < Count(page.colors); ++cluster)
    is_ink[cluster] = IsInk(page.colors[cluster], settings);

  for (int y = radius; y < page.counted.height() - radius; ++y) {
    int cleared_end = 0;
    for (int x = page.rows[y].first + radius; x <= page.rows[y].last - radius; ++x) {
      if (!is_ink[page.clusters.row(y)[x]]) continue;
      // Skips columns that the previous ink pixel of this row has cleared. With radius 2, ink at
      // 10 clears 8 to 12, and ink at 11 then adds only column 13.
      const int first = std::max(x - radius, std::exchange(cleared_end, x + radius + 1));
      for (int row = y - radius; row <= y + radius; ++row) {
        std::replace_if(
            page.counted.row(row) + first, page.counted.row(row) + cleared_end,
            [&](uint8_t cluster) { return !is_ink[cluster]; }, kNoCluster);
      }
    }
  }
}

void RemoveColorStreaks(ClusteredPage& page, const ColorDetectSettings& settings) {
  const int radius = settings.fringe_radius / 2;
  RemoveStreaks(page, Axis::kHorizontal, settings.horizontal_streaks, settings.horizontal_streak_threshold, radius);
  RemoveStreaks(page, Axis::kVertical, settings.vertical_streaks, settings.vertical_streak_threshold, radius);
}

}  // namespace yelm
