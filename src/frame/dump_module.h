#pragma once

#include "core/attribute_store.h"

// Saves the images of a page call, as they came, for replaying them later.
namespace yelm::CDumpImg {

Status YRM_ProcessProc(AttributeStore& store);

}  // namespace yelm::CDumpImg
