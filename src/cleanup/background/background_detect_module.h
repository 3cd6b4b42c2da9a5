#pragma once

#include "core/attribute_store.h"

namespace yelm::CSBkgDet {

// Stores a mask of the scanner's backing that still shows around the page, for both faces at once.
Status YRM_ProcessProc(AttributeStore& store);

}  // namespace yelm::CSBkgDet
