#pragma once

#include "core/attribute_store.h"

namespace yelm::CDespeck {

// Removes the specks of the bitonal page, except in barcodes and whatever else the index image has labelled.
Status YRM_ProcessProc(AttributeStore& store);

}  // namespace yelm::CDespeck
