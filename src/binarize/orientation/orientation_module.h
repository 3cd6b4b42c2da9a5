#pragma once

#include "core/attribute_store.h"

namespace yelm::CAOrient {

// Examines both faces when it is called for the first, so that one can stand in for the other.
Status YRM_ProcessProc(AttributeStore& store);

}  // namespace yelm::CAOrient
