#pragma once

#include "core/attribute_store.h"

namespace yelm::CDPICorr {

// Makes the two resolutions equal, so that no later module meets oblong pixels.
Status YRM_ProcessProc(AttributeStore& store);

}  // namespace yelm::CDPICorr
