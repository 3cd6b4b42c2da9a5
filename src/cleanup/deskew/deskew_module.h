#pragma once

#include "cleanup/deskew/deskew_image.h"
#include "core/attribute_store.h"

namespace yelm::CSkwCorr {

// Straightens and crops the page as detection has prescribed. A colour page that is to lose its colour loses it here.
Status YRM_ProcessProc(AttributeStore& store);
// For a page that is to be turned by `degrees`.
Result<DeskewSettings> YRM_LoadSettings(const AttributeStore& store, Bag bag, double degrees);

}  // namespace yelm::CSkwCorr
