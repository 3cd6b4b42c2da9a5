// A user's network file: whatever the loader accepts must be safe to evaluate.
#include "networks/evaluator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace yelm;
  const Result<RecognitionNetwork> network = LoadRecognitionNetwork({data, size});
  if (!network.ok()) return 0;
  FeatureVector features;
  features.fill(INT16_MIN);
  EvaluateNetworkLayers(features, *network);
  return 0;
}
