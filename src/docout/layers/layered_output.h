// Documents whose pages are a sharp mask of the text over colours of a lower resolution.
#pragma once

#include "docout/document_records.h"
#include "docout/document_target.h"

namespace yelm {

// Both leave the time that they took in timer kModuleTimerSlot.
Status WriteLayeredPdfDocument(const CompressionProfile& profile, ImageView page, std::span<const TextLayerItem> text,
                               const DocumentTarget& target);
// Every page of an image file. The pages before one that fails stay in the document.
Status WriteLayeredPdfDocument(const CompressionProfile& profile, const char* input_path,
                               std::span<const TextLayerItem> text, DocumentTarget target);

// An XPS page has room for one mask, so it is separated into two layers whatever mode the profile asks for.
Status WriteLayeredXpsDocument(CompressionProfile profile, ImageView page, const DocumentTarget& target);

// For studying what a profile costs and loses.
struct LayeredPageTrial {
  double separation_ms = 0;
  double writing_ms = 0;
  Bytes bitonal_tiff;
};
// The layers' colours pass through JPEG once before they are written.
Result<LayeredPageTrial> WriteLayeredPdfPageTimed(const CompressionProfile& profile, ImageView page,
                                                  const DocumentTarget& target);
// Without chroma subsampling.
Result<Image> JpegRoundTrip(ImageView image, int quality);

}  // namespace yelm
