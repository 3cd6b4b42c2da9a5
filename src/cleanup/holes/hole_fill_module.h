#pragma once

#include "core/attribute_store.h"

namespace yelm::CHoleFil {

// Paints over the punch holes with the paper around them.
Status YRM_ProcessProc(AttributeStore& store);

}  // namespace yelm::CHoleFil
