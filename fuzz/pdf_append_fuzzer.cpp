/*
 * Feeds the same bytes to the appending, copying and dumping of PDFs.
 */
#include "append_document.h"
#include "docout/pdf/dump/pdf_dump.h"
#include "docout/pdf/rewriting/pdf_merge.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace yelm;
  test::FuzzAppend(DocumentKind::kPdf, {data, size});
  ByteStream stream({data, size});
  static_cast<void>(CopyPdfWithoutLinearization(stream));
  // Input that does not parse simply skips the report.
  if (const Result<DumpDocument> dump = ParsePdfForDump(stream); dump.ok()) FormatPdfDumpReport(*dump);
  return 0;
}
