/*
 * Flags the columns where a streak disturbs the backing, with one entry for each column of the
 * image. FindStreakColumns compares a band of rows at the top of the area inside the margins, and
 * another at the bottom, with the background colour; narrow runs of odd columns become flags,
 * which are then smoothed. FindHairlineColumns works on black and white pixels over the full
 * height instead, and returns the same flags for top, bottom and both.
 */
#include "pagedetect/streaks/streak_columns.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "pagedetect/side_frame.h"

namespace yelm {
namespace {

constexpr int kUnevenThresholds = 3;
constexpr int kSmoothingReach = 3;

// Where two apply, the later one holds.
enum class ColumnLook : uint8_t { kBacking, kDeviating, kUneven };

Vector<ColumnLook> JudgeColumns(ImageView image, const Rect& band, int threshold,
                                const BackgroundColourStats& background) {
  Vector<ColumnLook> looks(image.width(), ColumnLook::kBacking);
  Vector<int> means(image.width());
  for (int channel = 0; channel < LevelChannels(image); ++channel) {
    for (int x = band.left; x <= band.right; ++x) {
      int sum = 0;
      Span levels = {255, 0};
      for (int y = band.top; y <= band.bottom; ++y) {
        const int level = image.pixel(x, y)[channel];
        sum += level;
        levels = {std::min(levels.first, level), std::max(levels.last, level)};
      }
      means[x] = sum / band.height();
      // At a threshold of 20, the levels of a column have to spread over more than 60.
      if (levels.last - levels.first > kUnevenThresholds * threshold) looks[x] = ColumnLook::kUneven;
    }
    // The outer columns lack a neighbour for the average of three, so they can be uneven but not
    // deviating. Taking the maximum keeps a kUneven that an earlier channel has set.
    for (int x = band.left + 1; x < band.right; ++x) {
      const int contrast = (means[x - 1] + means[x] + means[x + 1]) / 3 - background.channels[channel].median.value;
      if (std::abs(contrast) > threshold) looks[x] = std::max(looks[x], ColumnLook::kDeviating);
    }
  }
  return looks;
}

// A narrow run with backing after it is a streak; a wide one is the page.
Bytes FlagNarrowRuns(const Vector<ColumnLook>& looks, Span columns, int widest) {
  Bytes flags(looks.size());
  for (int x = columns.first; x <= columns.last; ++x) {
    if (looks[x] != ColumnLook::kDeviating) continue;
    const int first = x;
    while (x <= columns.last && looks[x] != ColumnLook::kBacking) ++x;
    // A run that reaches the last column has no backing after it and stays unflagged. With 40 to
    // 45 deviating and 46 backing, the width is 6.
    if (x <= columns.last && x - first <= widest) std::fill(flags.begin() + first, flags.begin() + x, 1);
  }
  return flags;
}

// Drops lone columns and widens the rest by about the reach of a window.
void SmoothStreakColumns(Span columns, Bytes& flags) {
  // Counting in a copy keeps widened flags from spreading further. Raw flags at 40 and 41 become
  // 38 to 43, the columns whose window of seven holds both.
  const Bytes raw = flags;
  for (int x = columns.first; x <= columns.last; ++x) {
    const Span near = Span{x - kSmoothingReach, x + kSmoothingReach}.ClippedTo(columns);
    flags[x] = std::accumulate(raw.begin() + near.first, raw.begin() + near.last + 1, 0) > 1 ? 1 : 0;
  }
}

int CountHairlinePixels(ImageView image, int x, bool white_backing) {
  int count = 0;
  int run = 0;
  for (int y = 0; y < image.height(); ++y) {
    const auto is_backing = [&](int column) { return IsBlack(image.row(y), column) != white_backing; };
    run = is_backing(x - 1) && !is_backing(x) && is_backing(x + 1) ? run + 1 : 0;
    // The first two pixels of a run do not count, so a run of 10 adds 8 and a speck of two adds
    // nothing.
    if (run >= 3) ++count;
  }
  return count;
}

}  // namespace

StreakColumns FindStreakColumns(ImageView image, const PageDetectSettings& settings,
                                const BackgroundColourStats& background) {
  const StreakSettings& limits = settings.streaks;
  const Rect area = InsideMargins(image.size(), settings.offsets);
  const Bytes none(image.width());
  StreakColumns streaks = {none, none, none};
  if (area.empty()) return streaks;

  const int threshold = image.is_color() ? limits.thr_streak_color_edge : limits.thr_streak_gray_edge;
  const int rows = std::min(limits.num_lines_check_streaks, area.height());
  const auto flag_band = [&](int top) {
    const Rect band = {area.left, top, area.right, top + rows - 1};
    return FlagNarrowRuns(JudgeColumns(image, band, threshold, background), area.columns(), limits.max_streak_width);
  };
  streaks.top = flag_band(area.top);
  streaks.bottom = flag_band(area.bottom + 1 - rows);
  // Combined before smoothing, because widened flags can meet where the streaks do not: 40 to 41
  // at the top and 44 to 45 at the bottom would come to share 42 and 43.
  std::ranges::transform(streaks.top, streaks.bottom, streaks.both.begin(), std::bit_and<uint8_t>());
  for (Bytes* flags : {&streaks.top, &streaks.bottom, &streaks.both}) SmoothStreakColumns(area.columns(), *flags);
  return streaks;
}

StreakColumns FindHairlineColumns(ImageView image, bool white_backing, int percent) {
  // At least 1, so that a single run of three pixels, which counts as 1, is not enough.
  const int most_by_chance = std::max(MulDiv(image.height(), percent, 100), 1);
  Bytes flags(image.width());
  for (int x = 1; x + 1 < image.width(); ++x) {
    if (CountHairlinePixels(image, x, white_backing) > most_by_chance) std::fill_n(flags.begin() + x - 1, 3, 1);
  }
  return {flags, flags, flags};
}

}  // namespace yelm
