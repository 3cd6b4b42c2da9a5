#pragma once

#include "core/attribute_store.h"

namespace yelm::CSBkgFil {

// Paints over the scanner's backing, and labels it in the index image.
Status YRM_ProcessProc(AttributeStore& store);

}  // namespace yelm::CSBkgFil
