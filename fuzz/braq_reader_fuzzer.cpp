// A list of BRAQ documents, which also serves as the list of their images.
#include "core/text.h"
#include "zones/braq/braq_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = yelm::AsText({data, size});
  static_cast<void>(yelm::SplitBRAQLists(text, text, 4));
  return 0;
}
