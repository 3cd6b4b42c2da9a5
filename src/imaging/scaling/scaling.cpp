#include "imaging/scaling/scaling.h"

#include <cmath>
#include <cstring>
#include <optional>

#include "imaging/channel_dispatch.h"
#include "imaging/scaling/area_resampling.h"

namespace yelm {
namespace {

constexpr double kFactorTolerance = 0.000001;
// Rounds a size up, unless it is a whole number but for the error of the factor.
constexpr double kAlmostOne = 0.99999;

bool IsNear(double factor, double exact) { return std::abs(factor - exact) < kFactorTolerance; }

template <int kChannels, int kTimes>
YELM_VECTORISED void RepeatInRow(const uint8_t* __restrict in, uint8_t* __restrict out, ptrdiff_t width) {
  for (ptrdiff_t x = 0; x < width; ++x) {
    for (int k = 0; k < kTimes; ++k) std::memcpy(out + (x * kTimes + k) * kChannels, in + x * kChannels, kChannels);
  }
}

template <int kTimes>
Result<Image> RepeatPixels(ImageView image) {
  if (image.is_bitonal() || image.empty()) return kInvalidParameter;
  const auto times = [](int value) { return MulDiv(value, kTimes, 1); };
  Image enlarged = Image::Uninitialised({times(image.width()), times(image.height())}, image.format(),
                                        {times(image.x_dpi()), times(image.y_dpi())});
  for (int y = 0; y < image.height(); ++y) {
    uint8_t* out = enlarged.row(kTimes * y);
    WithChannels(image, [&](auto channels) { RepeatInRow<channels, kTimes>(image.row(y), out, image.width()); });
    for (int k = 1; k < kTimes; ++k) std::memcpy(enlarged.row(kTimes * y + k), out, enlarged.row_bytes());
  }
  return enlarged;
}

std::optional<Result<Image>> ScaleByFixedRatio(ImageView image, double factor) {
  const int divisor = TruncToInt(1 / factor + kFactorTolerance);
  if (factor < 1 && IsNear(1 / factor, divisor)) return DownscaleImageByInteger(image, divisor);
  if (IsNear(factor, 2.0 / 3)) return ScaleImageTwoThirds(image);
  if (IsNear(factor, 0.75)) return ScaleImageThreeQuarters(image);
  if (IsNear(factor, 1.5)) return EnlargeImageOneAndAHalf(image);
  if (IsNear(factor, 2)) return EnlargeImageTwice(image);
  if (IsNear(factor, 3)) return EnlargeImageThreeTimes(image);
  return std::nullopt;
}

// The pass down the columns runs on the narrower image.
Result<Image> ScaleInTwoPasses(ImageView image, Size size) {
  if (size.width < image.width()) {
    YELM_ASSIGN(const Image narrowed, ScaleImageToWidth(image, size.width));
    return ScaleImageToHeight(narrowed, size.height);
  }
  YELM_ASSIGN(const Image at_height, ScaleImageToHeight(image, size.height));
  return ScaleImageToWidth(at_height, size.width);
}

}  // namespace

Result<Image> ScaleImageByFactors(ImageView image, double x_factor, double y_factor) {
  const Size size{TruncToInt(image.width() * x_factor + kAlmostOne),
                  TruncToInt(image.height() * y_factor + kAlmostOne)};
  if (size.width < 1 || size.height < 1) return kInvalidParameter;
  if (size == image.size()) return CopyImageRecord(image);
  if (size.height == image.height()) return ScaleImageToWidth(image, size.width);
  if (size.width == image.width()) return ScaleImageToHeight(image, size.height);
  if (x_factor == y_factor) {
    if (std::optional<Result<Image>> scaled = ScaleByFixedRatio(image, x_factor)) return *std::move(scaled);
  }
  return ScaleInTwoPasses(image, size);
}

Result<Image> ScaleImageToWidth(ImageView image, int width) {
  return ResampleAxis(image, Axis::kHorizontal, {image.width(), width}, MeanRounding::kNearest);
}

Result<Image> ScaleImageToHeight(ImageView image, int height) {
  return ResampleAxis(image, Axis::kVertical, {image.height(), height}, MeanRounding::kNearest);
}

Result<Image> ScaleImageTwoThirds(ImageView image) { return ResampleBothAxes(image, {.from = 3, .to = 2}); }
Result<Image> ScaleImageThreeQuarters(ImageView image) { return ResampleBothAxes(image, {.from = 4, .to = 3}); }
Result<Image> EnlargeImageOneAndAHalf(ImageView image) { return ResampleBothAxes(image, {.from = 2, .to = 3}); }
Result<Image> EnlargeImageTwice(ImageView image) { return RepeatPixels<2>(image); }
Result<Image> EnlargeImageThreeTimes(ImageView image) { return RepeatPixels<3>(image); }

double ComputeIntervalOverlapRatio(Span a, Span b) {
  const Span shared = a.ClippedTo(b);
  return shared.empty() ? 0 : static_cast<double>(shared.length()) / std::min(a.length(), b.length());
}

}  // namespace yelm
