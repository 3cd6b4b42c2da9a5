// Operations on whole documents.
#pragma once

#include "docout/document_target.h"
#include "docout/pdf/pdf_reader.h"

namespace yelm {

// Adds all pages of the PDF at `path` to the target's document, or to a new one.
Status AppendPdfFile(const char* path, const DocumentTarget& target);

// Writes a document again with one cross-reference table and without its linearization. Images and other external
// objects come last. The version is at least 1.4.
Result<Bytes> CopyPdfWithoutLinearization(ByteStream& source, bool needs_version_1_5 = false, char line_end = '\n');

// For callers that cannot deal with cross-reference streams: a document with any is kBadDocument.
Result<PdfReader> ReadClassicXref(ByteStream& stream);

}  // namespace yelm
