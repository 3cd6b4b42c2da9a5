// How different two colours look, and whether one is a colour at all.
#pragma once

#include "core/image.h"

namespace yelm {

constexpr Bgr ColorAt(const uint8_t* pixel) { return {pixel[kBlue], pixel[kGreen], pixel[kRed]}; }

// CIE L*u*v*.
struct Luv {
  double lightness = 0;
  double u = 0;
  double v = 0;
};

// Takes the samples as linear light.
Luv ConvertRgbToLuv(Bgr color);
double ComputeTripleDistance(const Luv& a, const Luv& b);
double ComputePlaneDistanceSquared(Point a, Point b);
double ComputeLuvDistance(Bgr a, Bgr b);
// Squared, and blind to lightness.
double ComputeChromaDistance(Bgr a, Bgr b);

// A colour whose samples were squared first, which roughly undoes their gamma.
struct SquaredLuv {
  Luv luv;
  int luminance = 0;  // 0 to 2540
};

SquaredLuv ConvertRgbToLuvSquared(Bgr color);
// Grows without bound as the luminances approach black against white.
double ScaleDistanceByLuminance(const SquaredLuv& a, const SquaredLuv& b);
double ComputeLuminanceScaledDistance(Bgr color, const SquaredLuv& reference);
// Whether the colour is farther from the reference than `threshold`, and than `factor` times its distance from `other`.
bool IsDistinctFromReferenceColor(Bgr color, Bgr other, const SquaredLuv& reference, double factor, double threshold);

// Beside a channel at full strength the others of a neutral colour reach `upper`; beside one at `lower` + `margin` they
// reach `lower`.
struct NeutralLimits {
  int upper = 0;
  int lower = 0;
  int margin = 0;
};
bool IsNeutralColor(Bgr color, NeutralLimits limits);

enum class ColorMatch { kIdentical, kWithinTolerance, kDifferent };
// For pixels of `channels` samples, each of which must differ by less than the tolerance.
ColorMatch ClassifyColorDistance(const uint8_t* a, const uint8_t* b, int channels, int tolerance);

}  // namespace yelm
