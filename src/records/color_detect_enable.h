#pragma once

#include "core/attribute_store.h"

namespace yelm::CColrDet {

// A page that came without colour needs no detection: for it the test itself chooses bitonal output.
bool GetYRMEnableFromAttributeStore(AttributeStore& store);

}  // namespace yelm::CColrDet
