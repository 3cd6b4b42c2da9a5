#pragma once

#include "imaging/bitonal/components.h"

namespace yelm {

// The order matters: from kNotJudged to kElongated a mark is open to its neighbours' verdicts.
enum class PrintTypeState {
  kAbsent,  // the state of a neighbour that is not there
  kNotJudged,
  kBadFill,
  kElongated,
  kLineOrFrame,
  kTooLarge,
  kUnsure,
  kHand,
  kMachine,
};

struct PrintTypeComponent;

struct Neighbour {
  PrintTypeComponent* mark = nullptr;
  int overlap = 0;  // percent, across the direction in which it lies
};

struct PrintTypeComponent {
  const Component* component = nullptr;
  Rect box;
  int complex_rows = 0;
  PrintTypeState state = PrintTypeState::kNotJudged;
  PrintTypeState next_state = PrintTypeState::kNotJudged;
  PerSide<Neighbour> first;
  PerSide<Neighbour> second;
  bool signature = false;
};

using PrintTypeComponents = Vector<PrintTypeComponent>;

// In percent of the shorter range.
constexpr int ComputeRangeOverlap(Span a, Span b) {
  return std::max(0, a.ClippedTo(b).length() - 1) * 100 / std::min(a.length(), b.length());
}

}  // namespace yelm
