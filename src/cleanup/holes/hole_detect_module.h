#pragma once

#include "core/attribute_store.h"

namespace yelm::CHoleDet {

// Finds the punch holes of both faces, when they are to be filled or ignored.
Status YRM_ProcessProc(AttributeStore& store);

}  // namespace yelm::CHoleDet
