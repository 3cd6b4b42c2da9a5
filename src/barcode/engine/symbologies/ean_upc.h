/*
 * Makes the decoders for EAN-13, EAN-8, UPC-A and UPC-E, one per function.
 */
#pragma once

#include "barcode/engine/symbologies/decoder.h"

namespace yelm::engine {

Decoder OKU_InitEan13Decoder();
Decoder OKU_InitEan8Decoder();
Decoder OKU_InitUpcADecoder();
Decoder OKU_InitUpcEDecoder();

}  // namespace yelm::engine
