#pragma once

#include <functional>

#include "examples/examples.h"
#include "learner.h"

namespace yelm::train {

using ExampleMaker = std::function<MaybeExample(Workshop&)>;

// How one built-in network is made.
struct Recipe {
  std::string name;  // the blob is NAME_network.bin
  std::string classes;
  ExampleMaker make_example;
  int thousand_examples = 0;
  int passes = 0;  // over the examples
  Turning turning = Turning::kNever;
  bool has_wide_layer = true;
  bool reads_ocr_b = false;
};

std::vector<Recipe> AllRecipes();

}  // namespace yelm::train
