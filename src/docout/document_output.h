// Page images as PDF documents and XPS packages.
#pragma once

#include "docout/document_records.h"
#include "docout/document_target.h"
#include "docout/layers/layered_profile.h"

namespace yelm {

enum class DocumentKind { kPdf, kXps };

struct DocumentOptions {
  int jpegQuality = 80;  // held within 1 to 99
  double requestedRate = 100;
  bool jpeg2000 = false;
  bool fixedLayerReduction = false;
  bool pdfA = false;
  std::span<const TextLayerItem> textItems;  // for PDF only
};

struct PdfWriteRequest {
  ImageView image;
  DocumentOptions options;
  DocumentTarget target;
  // Separates the page into layers; the options' quality and rate then give way to this.
  std::optional<LayeredQuality> layered;
};

Status WriteImageToPdf(const PdfWriteRequest& request);
Status WriteImageToXps(ImageView image, int jpeg_quality, const DocumentTarget& target);

// One image as one page. A PDF embeds `encoded_jpeg`, if given, instead of encoding the image again.
Status WriteDocumentImage(DocumentKind kind, ImageView image, const DocumentOptions& options,
                          const DocumentTarget& target, ByteSpan encoded_jpeg = {});

// Every page of an image file. The quality must be within 0 to 100 and the rate within 0 to 1.
Status ConvertImageFileToDocument(const char* path, DocumentKind kind, const DocumentOptions& options,
                                  DocumentTarget target);
// Of the options, a layered document takes only `pdfA` and the text.
Status ConvertImageFileToPdf(const char* path, const std::optional<LayeredQuality>& layered,
                             const DocumentOptions& options, const DocumentTarget& target);

}  // namespace yelm
