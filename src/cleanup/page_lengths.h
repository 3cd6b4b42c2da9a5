// Lengths on a tilted page. Settings give them as pixels at 300 dpi. Every result is small enough to add up.
#pragma once

#include <cmath>

#include "core/arithmetic.h"
#include "core/settings_reader.h"
#include "imaging/geometry/tetragon.h"

namespace yelm {

inline constexpr int kSettingsDpi = 300;

constexpr int WholePixels(double length) {
  return TruncToInt(std::clamp<double>(length, -kLargestSetting, kLargestSetting));
}

constexpr int PixelsAt(int dpi, int length) {
  return std::clamp(MulDiv(length, dpi, kSettingsDpi), -kLargestSetting, kLargestSetting);
}

// Sideways travel for each step along the side; 0 for a side without length.
inline double SideSlope(const Tetragon& outline, Side side = Side::kLeft) {
  const Segment segment = SideOf(outline, side);
  const Point run = IsVertical(side) ? segment.to - segment.from : Transposed(segment.to - segment.from);
  return run.y != 0 ? std::clamp<double>(run.x / run.y, -kLargestSetting, kLargestSetting) : 0;
}

// By which a distance from a side grows when it is measured along the rows or columns.
inline double TiltFactor(const Tetragon& outline, Side side = Side::kLeft) {
  return std::sqrt(1 + Square(SideSlope(outline, side)));
}

inline int MarginStep(const Tetragon& outline, int length, int dpi, Side side = Side::kLeft) {
  return WholePixels(TiltFactor(outline, side) * length * dpi / kSettingsDpi);
}

// Unchanged when nothing would be left.
inline Tetragon MovedInwards(Tetragon outline, int pixels) {
  ShrinkTetragon(outline, pixels);
  return outline;
}

}  // namespace yelm
