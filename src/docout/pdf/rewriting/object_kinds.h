#pragma once

#include "docout/pdf/pdf_reader.h"

namespace yelm {

enum class PdfObjectKind {
  kUnknown,
  kLength,
  kLinearized,
  kHints,
  kImage,
  kFont,
  kRoot,
  kContent,
  kPages,
  kPage,
  kResource,
  kAnnotation,
  kAction,
  kInfo,
  kStructElement,
  kOutputIntent,
  kXObject,
  kFontDescriptor,
  kMetadata,
  kStructTreeRoot,
};

// Such as "PDF_PAGE_TYPE".
std::string_view KindName(PdfObjectKind kind);
// Such as "Page"; empty for the kinds that a dump does not tell apart.
std::string_view ReportWord(PdfObjectKind kind);

// By what an object says of itself.
PdfObjectKind ClassifyPdfObject(const PdfValue& value);
// By object number. The hint stream of a linearized document is known by its place.
Result<Vector<PdfObjectKind>> ClassifyPdfObjects(PdfReader& reader);

}  // namespace yelm
