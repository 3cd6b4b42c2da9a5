#pragma once

#include "core/attribute_store.h"

namespace yelm::CSharpen {

// Sharpens a grey or colour page.
Status YRM_ProcessProc(AttributeStore& store);

}  // namespace yelm::CSharpen
