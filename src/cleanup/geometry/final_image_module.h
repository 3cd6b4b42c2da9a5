#pragma once

#include "core/attribute_store.h"

namespace yelm::CFinalImg {

// Scales the page to the resolution or size in which the caller wants it.
Status YRM_ProcessProc(AttributeStore& store);

}  // namespace yelm::CFinalImg
