// What a PDF consists of, for a person who wants to know why it is as large as it is.
#pragma once

#include "core/geometry.h"
#include "docout/pdf/rewriting/object_kinds.h"

namespace yelm {

struct DumpObjectEntry {
  PdfObjectEntry entry;
  int64_t length = 0;  // up to the next object or section; 0 inside an object stream
  PdfObjectKind kind = PdfObjectKind::kUnknown;
};

struct DumpImage {
  String name;
  int object = 0;
  int64_t width = 0;
  int64_t height = 0;
  int64_t bits_per_component = 0;
  String color_space;
  String filters;  // joined by "+"
  int64_t data_offset = 0;
  int64_t stream_length = 0;

  int placement = 0;  // counted from 1 on its page; 0 if never drawn
  std::array<double, 6> matrix{};
  bool after_text = false;
};

struct DumpRectangle {
  std::array<double, 3> color;
  std::array<double, 4> box;  // x, y, width, height
  int placements_before;
};

struct DumpPage {
  int object = 0;
  int64_t resources = 0;  // 0 when they stand in the page itself
  std::array<double, 4> media_box{};
  Vector<PdfValue> annotations;
  bool lists_image_procedures = false;
  Vector<PdfValue> fonts;  // references, with their names as keys
  Vector<DumpImage> images;

  int content_object = 0;
  int64_t content_length_object = 0;
  int64_t stored_content_length = 0;
  Bytes content;
  bool has_text = false;
  int64_t end_of_leading_images = 0;  // in the content: where text could go in above the images that precede all text
  Vector<DumpRectangle> rectangles;
};

struct DumpDocument {
  String version;
  Bytes header;  // between the version and the first object
  Vector<DumpObjectEntry> objects;
  int catalog = 0;
  int64_t info = 0;
  int page_tree = 0;
  String identifier;
  bool is_pdf_a = false;
  PdfValue linearization;  // absent unless linearized
  Bytes hints;
  Vector<DumpPage> pages;
};

// Only for documents whose pages all hang from the root. kBadFile for any other and for a damaged one;
// kInvalidParameter for a text object that does not end.
Result<DumpDocument> ParsePdfForDump(ByteStream& stream);
// Finds the placements of the page's images and its filled rectangles.
Status AnalyzeDumpContent(DumpPage& page);

String FormatPdfDumpReport(const DumpDocument& document);
Status WritePdfDumpReport(const DumpDocument& document, const char* path = "pdf_dump.txt");

enum class DumpImageSelection { kAll, kBeforeText, kAfterText };
int64_t SumDumpImageLengths(std::span<const DumpImage> images, DumpImageSelection selection);
bool HasJbig2Filter(const DumpImage& image);
// Makes the Group 4 data of an image a file that viewers open.
Bytes WrapCcittAsTiff(ByteSpan data, Size size);
// The largest size of this shape within 615 x 800. Both sides must be above 0.
Point FitPageSize(Point size);

}  // namespace yelm
