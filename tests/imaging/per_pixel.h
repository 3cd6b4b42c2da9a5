// Plain per-pixel references for the word-wise and vector loops.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <span>

#include "support/environment.h"
#include "support/pages.h"

namespace yelm::test {

// From a single pixel to sizes beyond one vector and one strip of rows, few of them multiples of 8.
inline constexpr Size kAwkwardSizes[] = {{1, 1},   {1, 9},  {9, 1},  {2, 3},   {5, 5},
                                         {13, 11}, {16, 8}, {20, 7}, {77, 67}, {3, 259}};
// The formats with grey or colour levels, for routines whose results are averages or differences
// that two levels cannot express.
inline constexpr PixelFormat kSampleFormats[] = {PixelFormat::kGray, PixelFormat::kBgr, PixelFormat::kBgrx};
inline constexpr PixelFormat kAllFormats[] = {PixelFormat::kBitonal, PixelFormat::kGray, PixelFormat::kBgr,
                                              PixelFormat::kBgrx};

// Hands the check a view of a temporary image that lives just for that call, so the view must not
// be kept. A return inside the check skips the rest for one image, not for the remaining sizes and
// formats.
inline void ForEachRandomImage(std::span<const PixelFormat> formats, const std::function<void(ImageView)>& check) {
  for (const PixelFormat format : formats) {
    for (const Size size : kAwkwardSizes) {
      // Adds size and format to failure messages, since the checks themselves do not know which
      // image they got.
      SCOPED_TRACE(testing::PrintToString(size) + " in format " + std::to_string(static_cast<int>(format)));
      check(RandomImage(size, format));
    }
  }
}

inline int SampleAt(ImageView image, int x, int y, int channel) { return PixelAt(image, x, y)[channel]; }

inline testing::AssertionResult HasSamples(ImageView image, Size size,
                                           const std::function<int(int x, int y, int channel)>& expected) {
  // Comes first because the loops below trust the expected size when they read pixels.
  if (image.size() != size) return testing::AssertionFailure() << "size " << testing::PrintToString(image.size());
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      // Three channels are compared in any format, so the fourth byte of kBgrx is ignored.
      for (int c = 0; c < 3; ++c) {
        // Stops at the first difference to keep the message short. The expectation is then
        // evaluated again for the text, so it should give the same answer twice.
        if (SampleAt(image, x, y, c) == expected(x, y, c)) continue;
        return testing::AssertionFailure() << SampleAt(image, x, y, c) << " for " << expected(x, y, c) << " at " << x
                                           << ", " << y << " in channel " << c;
      }
    }
  }
  return testing::AssertionSuccess();
}

// An expected size without pixels must be refused.
inline testing::AssertionResult Yields(const Result<Image>& image, Size size,
                                       const std::function<int(int x, int y, int channel)>& expected) {
  const Status wanted = size.width < 1 || size.height < 1 ? kInvalidParameter : kOk;
  if (image.status() != wanted) return testing::AssertionFailure() << "status " << image.status().code();
  // After the status has matched, a result that is not ok is the refusal that was wanted; it holds
  // no image to look into.
  return image.ok() ? HasSamples(*image, size, expected) : testing::AssertionSuccess();
}

inline Image FlatImage(Size size, PixelFormat format, Bgr color, Resolution resolution = {300, 300}) {
  Image image(size, format, resolution);
  FillBox(image, image.bounds(), color);
  return image;
}

}  // namespace yelm::test
