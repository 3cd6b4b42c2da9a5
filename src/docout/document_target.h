#pragma once

#include "imagefiles/byte_stream.h"

namespace yelm {

// Where a document goes: a file if there is a path, else memory if there is a length.
struct DocumentTarget {
  const char* path = nullptr;
  std::span<uint8_t> buffer;
  // Receives the length of the document, also when it does not fit.
  int* length = nullptr;
  // Adds to the document that is there, if any. In a buffer it must be followed by nothing but zeros.
  bool append = false;

  bool is_file() const { return path != nullptr && *path != '\0'; }
};

// What a target holds, for a writer to read and add to. kCannotOpen also when there is no target at all.
// `buffered_length` tells how much of a buffer is a document.
Result<ByteStream> OpenDocumentTarget(const DocumentTarget& target, size_t (*buffered_length)(ByteSpan buffer));
// Nothing reaches the target before this, and a failure leaves an appended document as it was.
Status FinishDocumentTarget(const DocumentTarget& target, ByteStream& stream);

}  // namespace yelm
