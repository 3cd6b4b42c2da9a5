/*
 * Searches a stretch of a profile for its extreme in a chosen direction, and lets values below a
 * level spread into a target near places that reach it.
 */
#include "imaging/profile_extremes.h"

#include <cstdlib>

#include "core/geometry.h"

namespace yelm {
namespace {

constexpr int kPlacesPerLevel = 4;

template <typename Beats>
ProfileExtreme FindExtreme(std::span<const int> values, int from, int to, ProfileExtreme best, Beats beats) {
  // Ends outside the profile are clipped; if nothing is left, or nothing beats `best`, it comes
  // back unchanged. Of equal values the first one met wins, so the direction of the walk decides
  // ties.
  const Span range = Span{std::min(from, to), std::max(from, to)}.ClippedTo({0, Count(values) - 1});
  if (range.empty()) return best;
  for (int step = 0; step < range.length(); ++step) {
    const int index = from < to ? range.first + step : range.last - step;
    if (beats(values[index], best.value)) best = {values[index], index};
  }
  return best;
}

}  // namespace

ProfileExtreme FindMaxInRange(std::span<const int> values, int from, int to, ProfileExtreme start) {
  return FindExtreme(values, from, to, start, std::greater<>());
}

ProfileExtreme FindMinInRange(std::span<const int> values, int from, int to, ProfileExtreme start) {
  return FindExtreme(values, from, to, start, std::less<>());
}

void SpreadBelowLevel(ByteSpan source, std::span<uint8_t> target, int level) {
  for (int high = 0; high < Count(source) && level > 0; ++high) {
    if (source[high] < level) continue;
    // Further away the fade would be at least `level` and leave nothing of a value below it. With
    // a level of 10, a value of 8 that lies 8 places from a high one is worth 8 - 2 = 6.
    const int reach = kPlacesPerLevel * level;
    for (int i = std::max(high - reach, 0); i <= std::min(high + reach, Count(source) - 1); ++i) {
      const int faded = source[i] - std::abs(i - high) / kPlacesPerLevel;
      if (source[i] < level && faded > target[i]) target[i] = static_cast<uint8_t>(faded);
    }
  }
}

}  // namespace yelm
