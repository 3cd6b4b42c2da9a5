// The scale and shift that take the learned positions of fields to where they are on one card, along one axis.
#pragma once

#include "core/containers.h"

namespace yelm {

struct PositionPair {
  int found = 0;
  int expected = 0;
};

struct PositionFit {
  double slope = 1;
  double offset = 0;

  // Cards of a kind do not differ in size by a tenth.
  bool is_plausible() const;
  int At(int expected) const;
};

// By least squares; a shift alone when the expected positions are all the same, and nothing without pairs.
PositionFit FitPositionPairs(std::span<const PositionPair> pairs);
// Leaves out the worst pair until the fit is plausible and within a fiftieth of an inch of all, or two are left.
PositionFit FitFieldPositions(Vector<PositionPair> pairs, int dpi);

}  // namespace yelm
