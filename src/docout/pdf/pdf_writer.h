#pragma once

#include "docout/document_records.h"
#include "docout/document_target.h"

namespace yelm {

// A page that is built up from a background colour, layers, and pictures cut from its image.
struct PdfLayers {
  Bgr background = {kWhite, kWhite, kWhite};
  std::span<const LayerRecord> layers;
  std::span<const ColorObject> regions;
};

struct PdfPage {
  ImageView image;  // gives the resolution; may be padded beyond the page
  Size size;        // in pixels
  // Without layers the image is the page's one picture.
  std::optional<PdfLayers> layered;
  ByteSpan encoded_jpeg;  // of that one picture, to be embedded as it is
  std::span<const TextLayerItem> text;
};

// Writes one page as a new document or adds it to one. kBadResolution: a resolution under 1.
Status WritePdfDocument(const CompressionProfile& profile, const PdfPage& page, const DocumentTarget& target);

}  // namespace yelm
