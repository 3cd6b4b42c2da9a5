/*
 * Gives access to the Code 128 decoder, which the caller then owns.
 */
#pragma once

#include "barcode/engine/symbologies/decoder.h"

namespace yelm::engine {

Decoder OKU_InitCode128Decoder();

}  // namespace yelm::engine
