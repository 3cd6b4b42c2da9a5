#pragma once

#include <cstdint>

namespace yelm {

// A seeded generator (SplitMix64) that gives the same numbers everywhere and leaves the host's rand() alone.
class Random {
 public:
  explicit constexpr Random(uint64_t seed) : state_(seed) {}

  constexpr uint64_t Next() {
    uint64_t bits = state_ += 0x9E3779B97F4A7C15;
    bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EB;
    return bits ^ (bits >> 31);
  }

  // From 0 to `count` - 1.
  constexpr int Below(int count) { return static_cast<int>(((Next() >> 32) * static_cast<uint64_t>(count)) >> 32); }
  // Both ends included.
  constexpr int Between(int lowest, int highest) { return lowest + Below(highest - lowest + 1); }
  constexpr double Uniform(double lowest, double highest) {
    return lowest + (highest - lowest) * static_cast<double>(Next() >> 11) * 0x1p-53;
  }

 private:
  uint64_t state_;
};

}  // namespace yelm
