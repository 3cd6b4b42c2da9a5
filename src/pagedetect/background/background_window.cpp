/*
 * Decides whether the pixels around a point look like the backing, by adding up how far their
 * ranked levels fall outside the ranges of a model. SelectErrorSumThreshold picks the permitted
 * sum, which callers pass in through WindowLimits, and the row scans repeat the test until a
 * window fails.
 */
#include "pagedetect/background/background_window.h"

namespace yelm {
namespace {

template <int kDirection>
int ScanRow(ImageView image, PixelPoint at, int end, const BackgroundColourStats& stats, WindowLimits limits) {
  // Multiplying by the direction turns the comparison round for backward scans. `end` itself is
  // not tested, and the result may pass it: with a pitch of 4, a scan from 0 to 10 that never
  // fails returns 12.
  while (kDirection * at.x < kDirection * end && IsBackgroundWindow(image, at, stats, limits)) {
    at.x += kDirection * kRowScanPitch;
  }
  return at.x;
}

}  // namespace

int SelectErrorSumThreshold(const PageDetectSettings& settings, const BackgroundColourStats& stats, int bits) {
  constexpr int kUndecided = BackgroundThresholds::kUndecided;
  const WindowTestSettings& window = settings.window;
  const PerBacking<int> thresholds = bits == 8 ? window.gray_stats_error_sum_thr : window.color_stats_error_sum_thr;
  const int configured = settings.work_thresholds().white;
  const int brightness = configured != kUndecided ? configured : stats.brightness();

  const auto [prorated, darkest, brightest] = window.prorate_brightness;
  // Without a usable brightness range one of the two thresholds is taken as it stands. Otherwise
  // they are interpolated: for a range of 50 to 150, thresholds of 20 and 60 and a brightness of
  // 100, the result is 40.
  if (!prorated || darkest < 0 || darkest >= brightest || brightest > 255)
    return thresholds.On(brightness > kUndecided);
  const double share =
      static_cast<double>(std::clamp(brightness, darkest, brightest) - darkest) / (brightest - darkest);
  return thresholds.black + TruncToInt(share * (thresholds.white - thresholds.black));
}

bool IsBackgroundWindow(ImageView image, PixelPoint centre, const BackgroundColourStats& stats, WindowLimits limits) {
  // A window that cannot be measured counts as backing, so scans run on across the image border.
  if (image.is_bitonal() || !WindowCentres(image).Contains(centre.x, centre.y)) return true;
  const RankedWindows windows = RankTrimmedWindow(image, centre);
  bool all_bright = true;
  bool too_smooth = false;
  for (int channel = 0; channel < LevelChannels(image); ++channel) {
    const BackgroundChannelStats& backing = stats.channels[channel];
    const WindowRanks window = windows[channel];
    const int median_error = backing.median.DeviationOf(window.median);
    const int error_sum = median_error + backing.low.DeviationOf(window.low) + backing.high.DeviationOf(window.high) +
                          backing.spread.DeviationOf(window.spread());
    const bool bright = window.median > limits.bright_window;
    // One failing channel rejects the window. A bright one must also have its median within its
    // own spread of the backing's range, even if the sum is acceptable.
    if (error_sum > limits.error_sum || (bright && median_error > window.spread())) return false;
    all_bright = all_bright && bright;
    too_smooth = too_smooth || 2 * window.spread() < backing.spread.min;
  }
  // Rejects a window that is bright in each channel yet has, in at least one, less than half the
  // smallest spread seen in the backing: 4 against 10, for example.
  return !(all_bright && too_smooth);
}

int ScanRowForward(ImageView image, PixelPoint start, int end, const BackgroundColourStats& stats,
                   WindowLimits limits) {
  return ScanRow<1>(image, start, end, stats, limits);
}

int ScanRowBackward(ImageView image, PixelPoint start, int end, const BackgroundColourStats& stats,
                    WindowLimits limits) {
  return ScanRow<-1>(image, start, end, stats, limits);
}

}  // namespace yelm
