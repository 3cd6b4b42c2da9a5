/*
 * Measures colour differences in L*u*v*, either directly or after squaring the samples and
 * stretching the distance by the contrast in luminance. A SquaredLuv holds the converted colour
 * with its luminance, so a reference can be prepared once and compared many times. The neutrality
 * and tolerance tests work on the raw samples instead.
 */
#include "imaging/color/color_distance.h"

#include <cmath>

#include "core/arithmetic.h"
#include "imaging/color/conversions.h"

namespace yelm {
namespace {

constexpr double kLinearLightnessBelow = 2.267136;  // of 255
constexpr Point kWhitePoint{0.1978394, 0.4683422};  // u' and v' of daylight
constexpr int kMaxLuminance = 2540;
constexpr double kLuminanceScale = 2550;

}  // namespace

Luv ConvertRgbToLuv(Bgr color) {
  const auto [blue, green, red] = color;
  const double x = 0.412453 * red + 0.35758 * green + 0.180423 * blue;
  const double y = 0.212671 * red + 0.71516 * green + 0.072169 * blue;
  const double z = 0.019334 * red + 0.119193 * green + 0.950227 * blue;
  const double lightness = y > kLinearLightnessBelow ? 116 * std::cbrt(y / 255) - 16 : 903.3 * y / 255;
  const double divisor = x + 15 * y + 3 * z;
  // Only black has a divisor this small. Its lightness is 0, so u and v come out as 0 whatever the
  // chromaticity is.
  const Point chromaticity = divisor > 1e-5 ? Point{4 * x, 9 * y} / divisor : Point{};
  const Point chroma = (chromaticity - kWhitePoint) * (13 * lightness);
  return {lightness, chroma.x, chroma.y};
}

double ComputeTripleDistance(const Luv& a, const Luv& b) {
  return std::sqrt(Square(a.lightness - b.lightness) + Square(a.u - b.u) + Square(a.v - b.v));
}

double ComputePlaneDistanceSquared(Point a, Point b) { return Square(a.x - b.x) + Square(a.y - b.y); }

double ComputeLuvDistance(Bgr a, Bgr b) { return ComputeTripleDistance(ConvertRgbToLuv(a), ConvertRgbToLuv(b)); }

double ComputeChromaDistance(Bgr a, Bgr b) {
  const Luv first = ConvertRgbToLuv(a);
  const Luv second = ConvertRgbToLuv(b);
  return ComputePlaneDistanceSquared({first.u, first.v}, {second.u, second.v});
}

SquaredLuv ConvertRgbToLuvSquared(Bgr color) {
  // Changes the function's own copy. 255 becomes 254, and samples up to 15 become 0.
  for (uint8_t& sample : color) sample = static_cast<uint8_t>(sample * sample / 256);
  return {ConvertRgbToLuv(color), kLuminanceWeights.SumOf(color.data())};
}

double ScaleDistanceByLuminance(const SquaredLuv& a, const SquaredLuv& b) {
  const double distance = ComputeTripleDistance(a.luv, b.luv);
  const int contrast = std::abs(a.luminance - b.luminance);
  // A contrast of 1275 doubles the distance, and 2540 multiplies it by 2550 / 10 = 255. The
  // divisor therefore never gets to 0.
  return contrast > kMaxLuminance ? distance : distance * kLuminanceScale / (kLuminanceScale - contrast);
}

double ComputeLuminanceScaledDistance(Bgr color, const SquaredLuv& reference) {
  return ScaleDistanceByLuminance(ConvertRgbToLuvSquared(color), reference);
}

bool IsDistinctFromReferenceColor(Bgr color, Bgr other, const SquaredLuv& reference, double factor, double threshold) {
  const SquaredLuv squared = ConvertRgbToLuvSquared(color);
  const double distance = ScaleDistanceByLuminance(squared, reference);
  // The distance to `other` is computed only if the threshold is passed. The squared colour serves
  // as its reference, which works because the scaled distance is symmetric.
  return distance > threshold && distance > factor * ComputeLuminanceScaledDistance(other, squared);
}

bool IsNeutralColor(Bgr color, NeutralLimits limits) {
  const auto [weakest, strongest] = std::ranges::minmax(color);
  // Without a rise from `lower` to `upper` there is no ramp, and the strongest channel does not
  // matter.
  if (limits.upper <= limits.lower) return weakest >= limits.lower;
  const double ramp_length = 256.0 - limits.margin - limits.lower;
  if (ramp_length <= 0) return weakest >= limits.upper;
  // The ramp rises, so no pair of channels fails unless the two outermost do.
  const double slope = (static_cast<double>(limits.upper) - limits.lower) / ramp_length;
  // With upper 200, lower 100 and margin 56 the ramp is 100 long and the slope is 1. A strongest
  // channel of 156 then asks for a weakest of at least 100, and 255 asks for 199.
  return slope * strongest + (limits.upper - 256 * slope) <= weakest;
}

ColorMatch ClassifyColorDistance(const uint8_t* a, const uint8_t* b, int channels, int tolerance) {
  int largest = 0;
  for (int c = 0; c < channels; ++c) largest = std::max(largest, std::abs(a[c] - b[c]));
  // Comes before the tolerance, so equal pixels are identical even when it is 0.
  if (largest == 0) return ColorMatch::kIdentical;
  return largest < tolerance ? ColorMatch::kWithinTolerance : ColorMatch::kDifferent;
}

}  // namespace yelm
