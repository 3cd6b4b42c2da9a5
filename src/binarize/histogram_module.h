#pragma once

#include "core/attribute_store.h"

namespace yelm::CHistogram {

// Measures the brightness and contrast of a grey or colour page. It is not part of the module chain.
Status YRM_ProcessProc(AttributeStore& store);

}  // namespace yelm::CHistogram
