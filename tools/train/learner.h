// Fits a network to examples in floating point, and rounds it to the library's fixed point.
#pragma once

#include <bitset>

#include "blobs.h"
#include "networks/evaluator.h"

namespace yelm::train {

struct Sample {
  FeatureVector features{};
  std::bitset<kMaxClasses> wanted;   // the classes that should score 1
  std::bitset<kMaxClasses> excused;  // those that may score anything
};

// How a network's callers turn a glyph, and so how the samples are turned while it learns.
enum class Turning {
  kNever,
  kKeepsClass,
  kAdvancesClass,  // the classes are the four directions
};

struct Curriculum {
  std::string_view classes;
  bool has_wide_layer = true;  // 60 nodes ahead of the outputs
  Turning turning = Turning::kNever;
  int64_t presentations = 0;  // samples shown, counting repeats
  uint64_t seed = 0;
};

Blob Learn(const std::vector<Sample>& samples, const Curriculum& curriculum);

}  // namespace yelm::train
