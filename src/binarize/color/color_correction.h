// Colour profiles: a cubic polynomial in blue, green and red for each of the three.
#pragma once

#include <array>

#include "core/containers.h"
#include "core/image.h"

namespace yelm {

inline constexpr int kCubicTerms = 20;
using ColorProfile = std::array<std::array<double, kCubicTerms>, 3>;

// kCannotOpen, or kBadFile for a file that is too short.
Result<ColorProfile> LoadColorProfile(const char* path);

enum class CorrectionSmoothing { kNone, kBefore, kAfter };

// Leaves a grey or bitonal image alone. The lowest bit of each sample is not looked at.
Status CorrectColorsByPolynomial(const ColorProfile& profile, Image& image,
                                 CorrectionSmoothing smoothing = CorrectionSmoothing::kNone);

}  // namespace yelm
