#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

// Compiles a pixel loop a second time for AVX2 and picks the version when the library is loaded. For loops only: a
// function marked so must not allocate, because GCC assumes that clones never throw.
#if defined(__x86_64__) && !defined(__clang__) && !defined(YELM_PLAIN_LOOPS)
#define YELM_VECTORISED __attribute__((flatten, target_clones("arch=x86-64-v3", "default")))
#else
#define YELM_VECTORISED
#endif

namespace yelm {

// The precision that every angle of the library is computed with.
inline constexpr double kPi = 3.141592654;
inline constexpr double kDegreesPerRadian = 57.29577950560105;

// Towards zero. NaN and values that no int holds give INT_MIN.
constexpr int TruncToInt(double value) {
  return value > -2147483649.0 && value < 2147483648.0 ? static_cast<int>(value) : INT_MIN;
}

// Halves go away from zero.
constexpr int RoundToInt(double value) { return TruncToInt(value >= 0 ? value + 0.5 : value - 0.5); }

constexpr int SaturateToInt(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX)); }

// value * numerator / denominator, truncated, without overflow: for lengths that scale with a resolution.
constexpr int MulDiv(int value, int numerator, int denominator) {
  return SaturateToInt(int64_t{value} * numerator / denominator);
}

// A length given at `reference_dpi`, in pixels at `dpi`. Files state absurd resolutions, so the result is held to a
// size that is beyond any page and still safe to compute with.
constexpr int ScaleToResolution(int length, int dpi, int reference_dpi) {
  constexpr int kBeyondAnyPage = 1'000'000;
  return std::clamp(MulDiv(length, dpi, reference_dpi), -kBeyondAnyPage, kBeyondAnyPage);
}

// For a value of 0 or more.
constexpr int DivideRoundingUp(int value, int divisor) { return value / divisor + (value % divisor != 0 ? 1 : 0); }

constexpr uint8_t ClampToByte(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

template <typename T>
constexpr T Square(T value) {
  return value * value;
}

}  // namespace yelm
