#pragma once

#include "core/attribute_store.h"

namespace yelm::CRotate {

// Sets the page upright, along with the images that binarization left beside it.
Status YRM_ProcessProc(AttributeStore& store);

}  // namespace yelm::CRotate
