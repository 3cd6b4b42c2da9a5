/*
 * Packs and unpacks whole zlib streams in memory. Both directions point a z_stream at the input,
 * let ProvideRoom supply the output and trim the result to total_out at the end.
 */
#include "docout/deflate.h"

#include <zlib.h>

namespace yelm {
namespace {

// Widened before multiplying, so the product does not wrap at 32 bits.
void* ZlibAllocate(void* /*context*/, uInt items, uInt size) { return AllocateMemory(size_t{items} * size); }
void ZlibFree(void* /*context*/, void* block) { FreeMemory(block); }

z_stream StreamOver(ByteSpan input) {
  return {.next_in = const_cast<uint8_t*>(input.data()),
          .avail_in = static_cast<uInt>(input.size()),
          .zalloc = ZlibAllocate,
          .zfree = ZlibFree};
}

// Grows the output and points the stream at its unused part.
void ProvideRoom(z_stream& stream, Bytes& output, size_t bytes) {
  output.resize(bytes);
  // Resizing can move the buffer, so the write position is worked out again from what has been
  // written.
  stream.next_out = output.data() + stream.total_out;
  stream.avail_out = static_cast<uInt>(bytes - stream.total_out);
}

using StreamEnder = std::unique_ptr<z_stream, int (*)(z_stream*)>;

}  // namespace

Result<Bytes> Deflate(ByteSpan data) {
  z_stream stream = StreamOver(data);
  if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK) return kOutOfMemory;
  const StreamEnder ender(&stream, deflateEnd);
  Bytes output;
  // deflateBound gives enough room to finish in one call.
  ProvideRoom(stream, output, deflateBound(&stream, data.size()));
  if (deflate(&stream, Z_FINISH) != Z_STREAM_END) return kWriteFailed;
  output.resize(stream.total_out);
  return output;
}

Result<Bytes> Inflate(ByteSpan data, size_t most_bytes) {
  z_stream stream = StreamOver(data);
  if (inflateInit(&stream) != Z_OK) return kOutOfMemory;
  const StreamEnder ender(&stream, inflateEnd);
  Bytes output;
  int result = Z_OK;
  while (result == Z_OK && output.size() < most_bytes) {
    // With 100 bytes of input and a limit of 1000, the sizes are 201, 403, 807 and 1000. The extra
    // 1 gives empty input some room.
    ProvideRoom(stream, output, std::min(2 * std::max(output.size(), data.size()) + 1, most_bytes));
    result = inflate(&stream, Z_NO_FLUSH);
  }
  // Z_OK here means that the limit came before the end of the stream.
  if (result != Z_STREAM_END) return result == Z_MEM_ERROR ? kOutOfMemory : kDegenerate;
  output.resize(stream.total_out);
  return output;
}

}  // namespace yelm
