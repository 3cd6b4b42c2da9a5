#pragma once

#include "core/attribute_store.h"

// Stores the pictures of a page and marks them in the index image.
namespace yelm::CDetectColorObjects {
Status YRM_ProcessProc(AttributeStore& store);
}

// Renders the marked pictures of a bitonal page as dots.
namespace yelm::CHalfTone {
Status YRM_ProcessProc(AttributeStore& store);
}
