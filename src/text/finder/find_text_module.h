#pragma once

#include "core/attribute_store.h"

// Stores the text lines of a bitonal page and marks them in the index image.
namespace yelm::CFindText {

Status YRM_ProcessProc(AttributeStore& store);

}  // namespace yelm::CFindText
