#pragma once

#include "core/attribute_store.h"

namespace yelm::CZoneExtract {

// Adds a labelled text line for each field of a card, and replaces the page by an image of the fields alone.
Status YRM_ProcessProc(AttributeStore& store);

}  // namespace yelm::CZoneExtract
