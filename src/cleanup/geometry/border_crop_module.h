#pragma once

#include "core/attribute_store.h"

namespace yelm::CBrdCrop {

// Trims the ragged border that straightening leaves around a page.
Status YRM_ProcessProc(AttributeStore& store);

}  // namespace yelm::CBrdCrop
