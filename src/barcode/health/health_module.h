#pragma once

#include "core/attribute_store.h"

namespace yelm::CHealth {

// Judges the scanner by a test sheet that is fed as the first page of a job. One call analyses both faces.
Status YRM_ProcessProc(AttributeStore& store);

}  // namespace yelm::CHealth
