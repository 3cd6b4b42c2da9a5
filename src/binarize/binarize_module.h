#pragma once

#include "core/attribute_store.h"

namespace yelm::CBinarize {

// Makes the page bitonal, or leaves a bitonal version beside it, and starts the index image.
Status YRM_ProcessProc(AttributeStore& store);

}  // namespace yelm::CBinarize
