// Operations on whole documents.
#pragma once

#include "docout/document_target.h"
#include "docout/pdf/rewriting/object_kinds.h"
#include "docout/pdf/rewriting/object_rewriting.h"

namespace yelm {

// Adds all pages of the PDF at `path` to the target's document, or to a new one.
Status AppendPdfFile(const char* path, const DocumentTarget& target);

// Writes a document again with one cross-reference table and without its linearization. Images and other external
// objects come last. The version is at least 1.4.
Result<Bytes> CopyPdfWithoutLinearization(ByteStream& source, bool needs_version_1_5 = false, char line_end = '\n');

// The stages of that copy, in their order. The version is that of `source_header` ("%PDF-1.6..."), at least 1.4 or 1.5.
void WritePdfHeaderVersion(PdfOutput& output, std::string_view source_header, bool needs_version_1_5);
// Copies all objects but those that come last, and keeps the numbers of those that describe the old layout (the
// linearization, its hints, object streams and cross-reference streams) with null objects.
Status WriteNullObjectsCopy(PdfReader& reader, std::span<const PdfObjectKind> kinds, const Renumbering& numbers,
                            PdfOutput& output);
Status CopyObjectsOfKinds(PdfReader& reader, std::span<const PdfObjectKind> kinds, const Renumbering& numbers,
                          std::span<const PdfObjectKind> wanted, PdfOutput& output);
// With the old document's /Info, /Root and /ID.
Status WriteXrefAndTrailerCopy(const PdfReader& reader, const Renumbering& numbers, PdfOutput& output, char line_end);

// For callers that cannot deal with cross-reference streams: a document with any is kBadDocument.
Result<PdfReader> ReadClassicXref(ByteStream& stream);

}  // namespace yelm
