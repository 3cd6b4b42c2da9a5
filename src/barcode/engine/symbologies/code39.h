#pragma once

#include "barcode/engine/symbologies/decoder.h"

namespace yelm::engine {

// For kCode39 or kCode39FullAscii. With `has_check` the last character must be the check, and is not part of the text.
Decoder OKU_InitCode39Decoder(Symbology symbology, bool has_check);

}  // namespace yelm::engine
