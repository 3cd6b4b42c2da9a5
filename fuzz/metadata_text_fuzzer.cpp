// Any text either is refused or gives a file whose own text can be written again.
#include <cstdlib>

#include "core/text.h"
#include "imagefiles/image_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace yelm;
  const Image image({8, 8}, PixelFormat::kBitonal, {300, 300});
  for (const ImageFileType type : {ImageFileType::kJpeg, ImageFileType::kTiff}) {
    const Result<Bytes> file = EncodeImage(type, image, {.metadata = AsText({data, size})});
    if (file.status() == kBadMetadata) continue;
    if (!file.ok()) std::abort();
    const Result<LoadedImage> loaded = ReadImageBuffer(*file);
    if (!loaded.ok()) std::abort();
    if (type == ImageFileType::kJpeg && !EncodeImage(type, image, {.metadata = loaded->metadata}).ok()) std::abort();
  }
  return 0;
}
