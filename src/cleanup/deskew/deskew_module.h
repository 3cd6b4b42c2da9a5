#pragma once

#include "core/attribute_store.h"

namespace yelm::CSkwCorr {

// Straightens and crops the page as detection has prescribed. A colour page that is to lose its colour loses it here.
Status YRM_ProcessProc(AttributeStore& store);

}  // namespace yelm::CSkwCorr
