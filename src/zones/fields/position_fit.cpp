/*
 * Fits a line through pairs of learned and found positions, and drops the worst pair and fits
 * again while the result is poor.
 */
#include "zones/fields/position_fit.h"

#include <cmath>

#include "core/arithmetic.h"

namespace yelm {

bool PositionFit::is_plausible() const { return std::abs(slope - 1) < 0.1; }

// Truncating after adding a half rounds positions from 0 up to the nearest pixel.
int PositionFit::At(int expected) const { return TruncToInt(expected * slope + offset + 0.5); }

PositionFit FitPositionPairs(std::span<const PositionPair> pairs) {
  constexpr double kLeastDeterminant = 0.0001;
  if (pairs.empty()) return {};
  double found = 0;
  double expected = 0;
  double squares = 0;
  double products = 0;
  for (const PositionPair& pair : pairs) {
    found += pair.found;
    expected += pair.expected;
    squares += Square<double>(pair.expected);
    products += static_cast<double>(pair.expected) * pair.found;
  }
  const double count = Count(pairs);
  const double determinant = count * squares - expected * expected;
  // Equal expected positions give a zero determinant. For 12 and 14 found where 10 was expected,
  // the slope stays 1 and the offset is 3.
  const double slope =
      std::abs(determinant) > kLeastDeterminant ? (count * products - expected * found) / determinant : 1;
  return {slope, (found - slope * expected) / count};
}

PositionFit FitFieldPositions(Vector<PositionPair> pairs, int dpi) {
  const double tolerance = dpi / 50.0;
  while (true) {
    const PositionFit fit = FitPositionPairs(pairs);
    // Each round erases one pair, so the loop must end here at the latest. Two pairs are returned
    // unchecked, so their fit may be implausible.
    if (pairs.size() < 3) return fit;
    const auto residual = [&](PositionPair pair) {
      return std::abs(fit.slope * pair.expected + fit.offset - pair.found);
    };
    const auto worst = std::ranges::max_element(pairs, {}, residual);
    if (residual(*worst) < tolerance && fit.is_plausible()) return fit;
    pairs.erase(worst);
  }
}

}  // namespace yelm
