// Whether the image around a position still looks like the backing.
#pragma once

#include "pagedetect/background/background_stats.h"

namespace yelm {

// By how much in all a window's ranks may stray from the backing's ranges.
int SelectErrorSumThreshold(const PageDetectSettings& settings, const BackgroundColourStats& stats, int bits);

struct WindowLimits {
  int error_sum = 0;
  // Above this level paper and backing differ in little but texture, and the test is stricter.
  int bright_window = 255;
};

// A window that sticks out of the image counts as backing.
bool IsBackgroundWindow(ImageView image, PixelPoint centre, const BackgroundColourStats& stats, WindowLimits limits);

inline constexpr int kRowScanPitch = 4;

// Test every fourth column from `start` on. They answer the first that is not backing, or else the first at or beyond
// `end`.
int ScanRowForward(ImageView image, PixelPoint start, int end, const BackgroundColourStats& stats, WindowLimits limits);
int ScanRowBackward(ImageView image, PixelPoint start, int end, const BackgroundColourStats& stats,
                    WindowLimits limits);

}  // namespace yelm
