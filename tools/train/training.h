#pragma once

#include "recipes.h"

namespace yelm::train {

struct Setup {
  const FontShelf& fonts;
  RecognitionNetwork preprocessing;
  double effort = 1;  // scales the examples, and with them the time
  uint64_t seed = 1;
};

Blob TrainNetwork(const Recipe& recipe, const Setup& setup);

struct Assessment {
  double percent_right = 0;
  std::string report;
};
// Through the library's evaluator, as the network's callers use it, on fonts that it has not seen.
Assessment AssessNetwork(const Blob& blob, const Recipe& recipe, const Setup& setup);

// A contact sheet of examples, as a PGM file.
Blob DrawExamples(const Recipe& recipe, const Setup& setup);

}  // namespace yelm::train
