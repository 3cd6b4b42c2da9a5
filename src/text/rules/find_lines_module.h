#pragma once

#include "core/attribute_store.h"

// Stores the rules of a bitonal page, marks them in the index image and, when asked, erases them.
namespace yelm::CFindLines {

Status YRM_ProcessProc(AttributeStore& store);

}  // namespace yelm::CFindLines
