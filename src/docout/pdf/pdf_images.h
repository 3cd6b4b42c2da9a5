// Images as the stream objects of a PDF.
#pragma once

#include "docout/document_records.h"

namespace yelm {

struct PdfImage {
  String dictionary;
  Bytes data;
};

// Shows an image only where the mask in another object is black.
struct PdfMaskReference {
  int object;
  MaskMode mode;
};

// For a JPEG file of `image`.
PdfImage DescribeJpegImage(ImageView image, Bytes jpeg, std::optional<PdfMaskReference> mask = std::nullopt);
Result<PdfImage> EncodeJpegImage(ImageView image, int quality, std::optional<PdfMaskReference> mask = std::nullopt);
// A bitonal image, plain or as a mask.
Result<PdfImage> EncodeCcittImage(ImageView image, std::optional<MaskMode> as_mask = std::nullopt);

}  // namespace yelm
