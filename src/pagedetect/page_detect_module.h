#pragma once

#include "core/attribute_store.h"

namespace yelm::CSkewDetect {

bool GetYRMEnableFromAttributeStore(const AttributeStore& store);
// Detects both faces of a sheet in the first call, and leaves nothing to do for the second.
Status YRM_ProcessProc(AttributeStore& store);

}  // namespace yelm::CSkewDetect
