/*
 * Reads at most the first three pages of the input as an image file, and aborts if success comes
 * without pixel rows or failure with them.
 */
#include <cstdlib>

#include "support/environment.h"
#include "yelm/yelm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  yelm::test::InitLibrary();
  // Starts at 1 so that the first page is always tried.
  int page_count = 1;
  for (int page = 0; page < page_count && page < 3; ++page) {
    ImageRecord image{.channels = 3 + static_cast<int>(size % 2)};
    char metadata[2000];
    const int status =
        YELM_ReadImageFromBuffer(data, static_cast<int>(size), &image, metadata, sizeof metadata, page, &page_count);
    if ((status == YELM_OK) != (image.rows != nullptr)) std::abort();
    YELM_ReleaseImage(&image);
  }
  return 0;
}
