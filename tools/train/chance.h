#pragma once

#include <cmath>

#include "core/containers.h"
#include "core/random.h"

namespace yelm::train {

inline bool Chance(Random& random, double probability) { return random.Uniform(0, 1) < probability; }
// Between -reach and reach, more often near 0.
inline double Around(Random& random, double reach) {
  const double first = random.Uniform(0, reach);
  return first - random.Uniform(0, reach);
}
// As likely to be doubled as halved.
inline double Scale(Random& random, double lowest, double highest) {
  return std::exp(random.Uniform(std::log(lowest), std::log(highest)));
}
template <typename Container>
const auto& Pick(Random& random, const Container& choices) {
  return choices[random.Below(Count(choices))];
}

}  // namespace yelm::train
