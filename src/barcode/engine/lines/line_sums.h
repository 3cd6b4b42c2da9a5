/*
 * Fits a straight line to points it does not store: six sums are its whole state, so a point is
 * taken out again by subtracting the same two numbers that were added, in any order.
 */
#pragma once

#include <optional>

#include "barcode/engine/lines/heading.h"

namespace yelm::engine {

// The least-squares fit of a value against the position.
class LineSums {
 public:
  void Add(double position, double value) { Weigh(position, value, 1); }
  void Remove(double position, double value) { Weigh(position, value, -1); }

  // None when all points have one position.
  std::optional<StraightLine> Fit() const {
    constexpr double kLeastSpread = 1e-7;
    if (position_spread() < kLeastSpread) return std::nullopt;
    // Points (0, 1) and (2, 5) have a spread of 2 * 4 - 2 * 2 = 4 and a covariation of 2 * 10 - 2
    // * 6 = 8, so the slope is 2 and the intercept (6 * 4 - 10 * 2) / 4 = 1.
    return StraightLine{covariation() / position_spread(),
                        (values_ * squared_positions_ - products_ * positions_) / position_spread()};
  }

  double SquaredCorrelation() const {
    const double spreads = position_spread() * (count_ * squared_values_ - Square(values_));
    // Equal values have no spread, so a perfectly level line gives 0, not 1.
    return spreads > 0 ? Square(covariation()) / spreads : 0;
  }

 private:
  void Weigh(double position, double value, double weight) {
    count_ += weight;
    positions_ += weight * position;
    values_ += weight * value;
    squared_positions_ += weight * position * position;
    squared_values_ += weight * value * value;
    products_ += weight * position * value;
  }
  double position_spread() const { return count_ * squared_positions_ - Square(positions_); }
  double covariation() const { return count_ * products_ - positions_ * values_; }

  double count_ = 0;
  double positions_ = 0;
  double values_ = 0;
  double squared_positions_ = 0;
  double squared_values_ = 0;
  double products_ = 0;
};

}  // namespace yelm::engine
