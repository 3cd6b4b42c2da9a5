/*
 * Makes the PDF417 decoder while keeping its class out of sight.
 */
#pragma once

#include "barcode/engine/symbologies/decoder.h"

namespace yelm::engine {

Decoder OKU_InitPdf417Decoder();

}  // namespace yelm::engine
