/*
 * Turns page images, or the files that hold them, into PDF documents and XPS packages. Each
 * request is reduced to a CompressionProfile and a DocumentTarget for the writers. A request with
 * LayeredQuality goes to the layered PDF writer, any other through WriteDocumentImage.
 * ConvertImageFileToDocument reads and writes one page at a time and appends from the second page
 * on.
 */
#include "docout/document_output.h"

#include "docout/layers/layered_output.h"
#include "docout/pdf/pdf_writer.h"
#include "docout/xps/xps_writer.h"
#include "imagefiles/codecs/codec.h"
#include "imagefiles/image_file.h"

namespace yelm {
namespace {

CompressionProfile SingleImageProfile(const DocumentOptions& options) {
  CompressionProfile profile{
      .jpeg2000 = options.jpeg2000, .fixedLayerReduction = options.fixedLayerReduction, .pdfA = options.pdfA};
  // All four bands get the same values, so the page's resolution makes no difference here. A
  // quality of 0 becomes 1, and 100 becomes 99.
  profile.bands.fill({.bandQuality = std::clamp(options.jpegQuality, 1, 99), .bandRate = options.requestedRate});
  return profile;
}

// The JPEG stream that a page was decoded from, if there is one and it shows the page as it was delivered.
Bytes StoredJpeg(const char* path, const LoadedImage& page, std::string_view messages) {
  std::optional<ByteStream> file = ByteStream::OpenForReading(path);
  // For a turned page the stored stream would still show the unturned one.
  if (!file || page.turned) return {};
  Bytes stream;
  if (page.metadata.starts_with("JPEG-File-Length")) {
    stream = file->ReadRange(0, file->size());
  } else if (const std::optional<MetadataValue> note = GetMetadataValue(messages, "TIFF_JPEG_FILE")) {
    std::string_view numbers = note->text;
    // The note holds two numbers, the offset of the stream in the file and then its length.
    // ScanInt moves past the first, so LeadingInt reads the second.
    const int offset = ScanInt(numbers).value_or(0);
    stream = file->ReadRange(offset, LeadingInt(numbers));
    if (!AsText(stream).starts_with(kJfifStart)) return {};
  }
  return JpegHoldsLayoutOf(stream, page.image) ? stream : Bytes();
}

}  // namespace

Status WriteImageToPdf(const PdfWriteRequest& request) {
  const DocumentOptions& options = request.options;
  if (!request.layered) return WriteDocumentImage(DocumentKind::kPdf, request.image, options, request.target);
  CompressionProfile profile;
  SetLayeredProfileDefaults(profile);
  profile.jpeg2000 = options.jpeg2000;
  profile.fixedLayerReduction = options.fixedLayerReduction;
  YELM_TRY(ApplyLayeredQuality(profile, *request.layered, options.pdfA));
  return WriteLayeredPdfDocument(profile, request.image, options.textItems, request.target);
}

Status WriteImageToXps(ImageView image, int jpeg_quality, const DocumentTarget& target) {
  return WriteDocumentImage(DocumentKind::kXps, image, {.jpegQuality = jpeg_quality, .requestedRate = 0}, target);
}

Status WriteDocumentImage(DocumentKind kind, ImageView image, const DocumentOptions& options,
                          const DocumentTarget& target, ByteSpan encoded_jpeg) {
  const CompressionProfile profile = SingleImageProfile(options);
  // The XPS writer gets neither the stored JPEG stream nor the text.
  if (kind == DocumentKind::kXps) return WriteXpsDocument(profile, {.image = image}, target);
  const PdfPage page{.image = image, .size = image.size(), .encoded_jpeg = encoded_jpeg, .text = options.textItems};
  return WritePdfDocument(profile, page, target);
}

Status ConvertImageFileToDocument(const char* path, DocumentKind kind, const DocumentOptions& options,
                                  DocumentTarget target) {
  if (options.jpegQuality < 0 || options.jpegQuality > 100) return kInvalidParameter;
  // Written as a negation so that a NaN is refused too. The default rate of 100 does not pass
  // either, so callers must set one.
  if (!(options.requestedRate >= 0 && options.requestedRate <= 1)) return kInvalidParameter;
  // The later pages are appended to the buffer, which needs nothing but zeros behind the document.
  if (!target.append) std::ranges::fill(target.buffer, 0);
  // The count of 1 lets the first page be read, and that read puts in the real number.
  for (int index = 0, count = 1; index < count; ++index) {
    char messages[2000] = "";
    YELM_ASSIGN(const LoadedImage page,
                ReadImageFile(path, {.page = index, .page_count = &count, .messages = MessageBuffer(messages)}));
    // A failure on a later page returns at once, and nothing here takes back the pages already
    // written.
    YELM_TRY(WriteDocumentImage(kind, page.image, options, target, StoredJpeg(path, page, messages)));
    target.append = true;
  }
  return kOk;
}

Status ConvertImageFileToPdf(const char* path, const std::optional<LayeredQuality>& layered,
                             const DocumentOptions& options, const DocumentTarget& target) {
  if (!layered) return ConvertImageFileToDocument(path, DocumentKind::kPdf, options, target);
  CompressionProfile profile;
  SetLayeredProfileDefaults(profile);
  YELM_TRY(ApplyLayeredQuality(profile, *layered, options.pdfA));
  return WriteLayeredPdfDocument(profile, path, options.textItems, target);
}

}  // namespace yelm
