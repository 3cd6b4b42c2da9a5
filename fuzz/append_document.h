#pragma once

#include <cstdlib>

#include "docout/document_output.h"

namespace yelm::test {

// An append either leaves the bytes alone or gives a document that takes another page.
inline void FuzzAppend(DocumentKind kind, ByteSpan document) {
  const Image page({8, 8}, PixelFormat::kBitonal, {300, 300});
  Bytes buffer(document.begin(), document.end());
  buffer.resize(2 * buffer.size() + 20'000);
  const Bytes before = buffer;
  int length = 0;
  const DocumentTarget target{.buffer = buffer, .length = &length, .append = true};
  if (!WriteDocumentImage(kind, page, {}, target).ok()) {
    if (buffer != before) std::abort();
  } else if (WriteDocumentImage(kind, page, {}, target) == kBadDocument) {
    std::abort();
  }
}

}  // namespace yelm::test
