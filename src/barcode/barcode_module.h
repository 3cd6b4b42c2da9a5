#pragma once

#include "core/attribute_store.h"

namespace yelm::CBarcode {

// Reads the barcodes and patch codes of the page as it came in, and stores them in its image bag.
Status YRM_ProcessProc(AttributeStore& store);

}  // namespace yelm::CBarcode
