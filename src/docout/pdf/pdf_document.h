#pragma once

#include "docout/document_target.h"
#include "docout/pdf/pdf_output.h"

namespace yelm {

// A document, new or existing, that pages are being added to: write their objects, name them with AddPages, and Finish.
class PdfDocument {
 public:
  struct Flavor {
    bool pdfA = false;
    bool needs_version_1_5 = false;
  };

  // Starts a document in an empty stream. Any other must hold one whose page tree can take more pages.
  static Result<PdfDocument> Open(ByteStream& stream, Flavor flavor);

  PdfOutput& output() { return output_; }
  int page_count() const { return page_count_; }
  // What new pages give as their parent.
  String PageTreeReference() const { return FormatReference(page_tree_.number, page_tree_.generation); }
  // Whether a new page takes on this key from its parent unless it says otherwise.
  bool PagesInherit(std::string_view key) const { return bool{page_tree_[key]}; }
  // The font of text layers, which is written if there is none yet.
  int FontObject();

  // A kid is a page, or a tree of several.
  void AddPages(const Vector<String>& kid_references, int page_count);
  // Writes the page tree, the cross-reference section and the trailer.
  Status Finish();

 private:
  explicit PdfDocument(PdfOutput output) : output_(std::move(output)) {}

  static PdfDocument WritePdfHead(ByteStream& stream, Flavor flavor);
  static Result<PdfDocument> ParsePdfForAppend(ByteStream& stream);
  String PageTreeText() const;

  PdfOutput output_;
  PdfObject page_tree_;  // in a new document only its number
  int page_count_ = 0;
  Vector<String> new_kids_;
  int font_ = 0;
  String root_and_info_;
  String identifier_;
  int64_t previous_xref_ = 0;
};

// The root of a document's page tree, with a direct array of kids that exist.
struct PageTreeRoot {
  PdfObject catalog;
  PdfObject object;
  int page_count = 0;
};
Result<PageTreeRoot> ReadPageTreeRoot(PdfReader& reader);

// A document in a buffer ends with its last byte that is not zero.
size_t PdfLengthInBuffer(ByteSpan buffer);

}  // namespace yelm
