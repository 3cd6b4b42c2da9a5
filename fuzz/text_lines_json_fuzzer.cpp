// The text lines of a JSON report. The BRAQ document made of them must be one that the reader takes back.
#include <cstdlib>
#include <vector>

#include "core/text.h"
#include "zones/braq/braq_reader.h"
#include "zones/braq/braq_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace yelm;
  std::vector<char> document(1 << 16);
  int length = Count(document);
  if (!WriteBRAQToBuffer({"page.tif", {800, 600}, AsText({data, size}), true, true}, document.data(), length).ok())
    return 0;
  if (!ReadBRAQDocument(document.data()).ok()) std::abort();
  return 0;
}
