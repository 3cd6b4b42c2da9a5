#pragma once

#include "core/attribute_store.h"

namespace yelm::CMergeFB {

// Joins the two faces of a sheet into one image, which takes the place of the front.
Status YRM_ProcessProc(AttributeStore& store);

}  // namespace yelm::CMergeFB
