// zlib streams, on the library's memory.
#pragma once

#include "core/containers.h"
#include "core/status.h"

namespace yelm {

// At the highest level.
Result<Bytes> Deflate(ByteSpan data);
// kDegenerate for damaged data and for more than `most_bytes` of output.
Result<Bytes> Inflate(ByteSpan data, size_t most_bytes);

}  // namespace yelm
