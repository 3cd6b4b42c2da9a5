#pragma once

#include "core/attribute_store.h"
#include "core/progress.h"

namespace yelm {

struct ChainMode {
  bool preview = false;  // ends after page detection
  bool duplex = false;
};

// The progress steps of a whole page call: the chain's and the frame's own.
int StepTotal(ChainMode mode);

// Runs every module for the front and, in a duplex call, for the back. Ends at the first failure, and names the
// module that failed in `refused`.
Status RunProcessingModules(AttributeStore& store, ChainMode mode, Progress& progress, String& refused);

}  // namespace yelm
