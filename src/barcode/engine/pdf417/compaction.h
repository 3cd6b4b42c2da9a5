#pragma once

#include "core/containers.h"

namespace yelm::engine {

// Undoes the text, byte and numeric compaction of a PDF417 symbol's data. Any codewords give some text.
String OKU_DecodeCodewords(std::span<const int> codewords);

}  // namespace yelm::engine
