// From the widths of a character's bars and spaces to whole modules.
#pragma once

#include "barcode/engine/lines/sampling.h"

namespace yelm::engine {

inline constexpr int kMostElements = 10;

// Runs times the character's modules, so that a module is as long as all its runs together and nothing is divided.
struct ScaledWidths {
  ScaledWidths(Runs runs, int element_count, int modules);

  int elements;
  int64_t module = 0;
  std::array<int64_t, kMostElements> widths{};
};

struct Rounding {
  int elements = 0;
  std::array<int, kMostElements> modules{};  // at least 1 each
  std::array<int64_t, kMostElements> leftovers{};

  // The modules of some elements as the digits of a number.
  int64_t Key(int first, int count) const;
  int64_t Key() const { return Key(0, elements); }
};

// The module must be positive.
Rounding RoundEach(const ScaledWidths& scaled);

// Hands out four roundings that carry each leftover into the next element, which follows edges rather than widths and
// so forgives ink spread: forward, forward with the most doubtful element rounded the other way, and the same
// backward.
class CarriedRoundings {
 public:
  explicit CarriedRoundings(const ScaledWidths& scaled) : scaled_(scaled) {}

  bool AnyOf(auto accept) const {
    for (const bool backward : {false, true}) {
      const Rounding rounding = Round(backward, kNoFlip);
      if (accept(rounding) || accept(Round(backward, MostDoubtful(rounding, backward)))) return true;
    }
    return false;
  }
  void ForEach(auto visit) const {
    AnyOf([&](const Rounding& rounding) {
      visit(rounding);
      return false;
    });
  }

 private:
  static constexpr int kNoFlip = -1;

  int ElementAt(int turn, bool backward) const { return backward ? scaled_.elements - 1 - turn : turn; }
  Rounding Round(bool backward, int flipped) const;
  int MostDoubtful(const Rounding& rounding, bool backward) const;

  const ScaledWidths& scaled_;
};

}  // namespace yelm::engine
