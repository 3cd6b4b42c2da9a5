/*
 * Hands each input to the shared append test as XPS.
 */
#include "append_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  yelm::test::FuzzAppend(yelm::DocumentKind::kXps, {data, size});
  return 0;
}
