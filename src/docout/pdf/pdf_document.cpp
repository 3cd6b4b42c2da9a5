/*
 * Starts a PDF, or opens one to append to, and closes it again once pages were added. Open picks
 * WritePdfHead for an empty stream and ParsePdfForAppend for any other; both leave the same state
 * behind: the page tree, the entries for the trailer and the offset of the previous
 * cross-reference section. Callers then write page objects through output() and name them with
 * AddPages. Finish must come last, since only it writes the page tree, the table and the trailer
 * that make those pages reachable.
 */
#include "docout/pdf/pdf_document.h"

#include "docout/pdf/pdf_archive.h"

namespace yelm {
namespace {

// The numbers that a new document starts with.
enum HeadObject { kCatalog = 1, kOutlines, kPageTree, kMetadata, kOutputProfile, kStructureTree };

// The object numbers in both catalogs repeat HeadObject by hand, so the two must change together.
constexpr std::string_view kPlainCatalog = "<<\n/Type /Catalog\n/Outlines 2 0 R\n/Pages 3 0 R\n>>";
constexpr std::string_view kArchiveCatalog =
    "<<\n/Type /Catalog\n/Outlines 2 0 R\n/StructTreeRoot 6 0 R\n/Pages 3 0 R\n/Metadata 4 0 R\n"
    "/MarkInfo << /Marked true >>\n/OutputIntents [<< /Type /OutputIntent /S /GTS_PDFA1 "
    "/OutputConditionIdentifier(Generic RGB Profile)/Info(Generic RGB Profile)/DestOutputProfile 5 0 R >>]\n>>";

void WriteArchiveObjects(PdfOutput& output) {
  WriteXmpObject(output, kMetadata);
  const Bytes profile = CreateSrgbProfile();
  output.WriteStreamObject(kOutputProfile, Format("<<\n/Length %zu\n/N 3\n>>", profile.size()), profile);
  output.WriteObject(kStructureTree, kEmptyStructureTree);
}

// Nothing is added to the structure tree, but a document whose tree is broken is not one to build on.
Status CheckStructureTree(PdfReader& reader, const PdfValue& reference) {
  if (!reference.is_reference()) return kOk;
  YELM_ASSIGN(const PdfObject root, reader.Follow(reference));
  // Only the status matters here; the resolved values are dropped.
  YELM_TRY(reader.Resolve(root["/K"]).status());
  return reader.Resolve(root["/ParentTree"]).status();
}

// The date is overwritten where it stands, so only in metadata that is not compressed.
Status UpdateXmpModifyDate(PdfReader& reader, const PdfValue& reference) {
  constexpr std::string_view kOpening = "<xap:ModifyDate>";
  if (!reference.is_reference()) return kOk;
  // A reference outside the table fails the whole opening. Metadata that merely cannot be read or
  // updated keeps its old date instead.
  if (reference.number < 1 || reference.number >= Count(reader.table())) return kBadDocument;
  const Result<PdfObject> metadata = reader.Follow(reference);
  if (!metadata.ok() || (*metadata)["/Filter"]) return kOk;
  const Result<Bytes> packet = reader.StoredData(*metadata);
  if (!packet.ok()) return kOk;

  const size_t opening = AsText(*packet).find(kOpening);
  const size_t closing = AsText(*packet).find("</xap:ModifyDate>", opening);
  String date = FormatIsoTime(CurrentUtcTime());
  // Without an opening tag the second search starts at npos and finds nothing, so this covers both
  // tags. It also gives up when the new date is longer than the old text, as it would run into the
  // closing tag.
  if (closing == std::string_view::npos || closing < opening + kOpening.size() + date.size()) return kOk;
  // Spaces fill what the new date leaves over, so the stream keeps its length and nothing behind
  // it moves.
  date.resize(closing - opening - kOpening.size(), ' ');
  reader.stream().Seek(*metadata->data_offset + static_cast<int64_t>(opening + kOpening.size()));
  reader.stream().Write(date);
  return kOk;
}

// Whether the file ends with the page tree and one plain table, so that replacing these two loses nothing.
bool IsPageTreeLast(const PdfReader& reader, const PdfObject& tree) {
  // The tree must be defined by the newest section, and that section must be a plain table without
  // a companion stream.
  const PdfObjectEntry& entry = reader.table()[tree.number];
  const XrefSection& newest = reader.sections().front();
  if (entry.depth != 0 || !newest.classic || newest.trailer["/XRefStm"]) return false;
  // Nothing but white space or comments may stand between the tree and the table.
  if (PdfTokenizer(reader.stream(), tree.end).NextToken().begin != newest.begin) return false;
  const auto from_tree_on = [&](const PdfObjectEntry& other) { return other.in_use() && other.offset >= entry.offset; };
  const auto before_tree = [&](const XrefSection& older) { return older.offset < entry.offset; };
  // The one entry counted is the tree itself. Objects inside object streams have negative offsets
  // and do not count, but the streams holding them do.
  return std::ranges::count_if(reader.table(), from_tree_on) == 1 &&
         std::all_of(reader.sections().begin() + 1, reader.sections().end(), before_tree);
}

// An entry for a new trailer, as the document has it; empty if it has none.
String CarriedEntry(const PdfReader& reader, std::string_view key) {
  // An array needs no space after its key: "/Root 1 0 R", but "/ID[...]".
  const PdfText entry = reader.TrailerWith(key).Entry(key);
  return entry.value ? String(key) + (entry.value.is_array() ? "" : " ") + entry.text + '\n' : String();
}

}  // namespace

Result<PageTreeRoot> ReadPageTreeRoot(PdfReader& reader) {
  YELM_ASSIGN(PdfObject catalog, reader.Follow(reader.TrailerWith("/Root")["/Root"]));
  YELM_ASSIGN(PdfObject tree, reader.Follow(catalog["/Pages"]));
  YELM_ASSIGN(const PdfValue count, reader.Resolve(tree["/Count"]));
  const auto exists = [&](const PdfValue& kid) { return kid.is_reference() && reader.IsInUse(kid.number); };
  // A stream cannot be a page tree, and a count above the size of the object table cannot be true.
  if (tree.data_offset || !count.IsIntegerWithin(0, Count(reader.table()))) return kBadDocument;
  // The kids must be a direct array, because PageTreeText adds to its text.
  if (!tree["/Kids"].is_array() || !std::ranges::all_of(tree["/Kids"].items, exists)) return kBadDocument;
  return PageTreeRoot{std::move(catalog), std::move(tree), static_cast<int>(count.number)};
}

// For a buffer of zeros alone the search gives npos, and adding 1 wraps it to 0.
size_t PdfLengthInBuffer(ByteSpan buffer) { return AsText(buffer).find_last_not_of('\0') + 1; }

Result<PdfDocument> PdfDocument::Open(ByteStream& stream, Flavor flavor) {
  YELM_ASSIGN(PdfDocument document, stream.size() == 0 ? WritePdfHead(stream, flavor) : ParsePdfForAppend(stream));
  // An identifier that the document already has is kept. This applies to appending as well as to
  // new documents.
  if (flavor.pdfA && document.identifier_.empty()) {
    const String digits = MakeHexIdentifier(CurrentUtcTime());
    document.identifier_ = Format("/ID[<%s><%s>]\n", digits.c_str(), digits.c_str());
  }
  return document;
}

PdfDocument PdfDocument::WritePdfHead(ByteStream& stream, Flavor flavor) {
  PdfDocument document{PdfOutput(stream)};
  PdfOutput& output = document.output_;
  // PDF/A-1 builds on version 1.4, so that flavor overrules a wish for 1.5.
  output.WriteHeader(flavor.needs_version_1_5 && !flavor.pdfA ? "1.5" : "1.4");
  // The table already holds entry 0, so this hands out 1 to 6, just as HeadObject numbers them.
  // The page tree's number stays unwritten until Finish.
  output.ReserveObjects(kStructureTree);
  output.WriteObject(kCatalog, flavor.pdfA ? kArchiveCatalog : kPlainCatalog);
  output.WriteObject(kOutlines, "<<\n/Type /Outlines\n/Count 0\n>>");
  if (flavor.pdfA) {
    WriteArchiveObjects(output);
  } else {
    // Fills the archive numbers in a plain document, so that both flavors go on with the same
    // number.
    for (const int number : {kMetadata, kOutputProfile, kStructureTree}) output.WriteNullObject(number);
  }
  document.FontObject();
  document.page_tree_.number = kPageTree;
  document.root_and_info_ = "/Root " + FormatReference(kCatalog) + '\n';
  return document;
}

Result<PdfDocument> PdfDocument::ParsePdfForAppend(ByteStream& stream) {
  YELM_ASSIGN(PdfReader reader, PdfReader::Open(stream));
  YELM_ASSIGN(PageTreeRoot root, ReadPageTreeRoot(reader));
  YELM_TRY(CheckStructureTree(reader, root.catalog["/StructTreeRoot"]));
  YELM_TRY(UpdateXmpModifyDate(reader, root.catalog["/Metadata"]));

  // Replacing the tail keeps a document from collecting one section and one page tree for every page.
  const bool in_place = IsPageTreeLast(reader, root.object);
  const XrefSection& newest = reader.sections().front();
  PdfObjectTable table = reader.table();
  if (in_place) {
    // The cut removes the newest section too. Its entries keep depth 0 in the copied table and are
    // therefore listed again.
    stream.CutAt(table[root.object.number].offset);
  } else {
    // The old sections stay in the file, so only objects written from now on, which get depth 0,
    // belong in the new one.
    for (PdfObjectEntry& entry : table) entry.depth = PdfObjectEntry::kUndefined;
  }
  // The last line may lack its end, and would turn the first new object into a comment.
  const Bytes last = stream.ReadRange(stream.size() - 1, 1);
  stream.Seek(stream.size());
  if (AsText(last) != "\n" && AsText(last) != "\r") stream.Write("\n");

  PdfDocument document{PdfOutput(stream, std::move(table))};
  document.page_tree_ = std::move(root.object);
  document.page_count_ = root.page_count;
  document.root_and_info_ = CarriedEntry(reader, "/Root") + CarriedEntry(reader, "/Info");
  document.identifier_ = CarriedEntry(reader, "/ID");
  // After a cut the newest section is gone, so the chain must continue with the one before it.
  document.previous_xref_ = in_place ? newest.trailer["/Prev"].number : newest.offset;
  return document;
}

int PdfDocument::FontObject() {
  // A document opened for appending starts at 0 as well, so it gets a font of its own on the first
  // call and shares it afterwards.
  if (font_ == 0) {
    font_ = output_.ReserveObjects();
    output_.WriteObject(font_, "<<\n/Type /Font\n/Subtype /Type1\n/BaseFont /Courier-Bold\n>>");
  }
  return font_;
}

void PdfDocument::AddPages(const Vector<String>& kid_references, int page_count) {
  new_kids_.insert(new_kids_.end(), kid_references.begin(), kid_references.end());
  // Counts pages, not kids: one kid that is a tree of ten pages adds ten.
  page_count_ += page_count;
}

String PdfDocument::PageTreeText() const {
  String kids;
  for (const String& kid : new_kids_) kids += (kids.empty() ? "" : " ") + kid;
  if (!page_tree_.value) return Format("<<\n/Type /Pages\n/Kids[%s]\n/Count %d\n>>", kids.c_str(), page_count_);
  const int64_t kids_end = page_tree_["/Kids"].end;
  // Replaces the closing bracket, so "[3 0 R]" and a new "9 0 R" give "[3 0 R 9 0 R ]". The rest
  // of the tree's text, with any keys that pages inherit, stays as it was.
  return page_tree_.Spliced(
      {Replace(page_tree_["/Count"], Format("%d", page_count_)), {kids_end - 1, kids_end, " " + kids + " ]"}});
}

Status PdfDocument::Finish() {
  // Writing the tree right before the table is what lets IsPageTreeLast replace both at the next
  // opening.
  output_.WriteObject(page_tree_.number, PageTreeText(), page_tree_.generation);
  const String previous = previous_xref_ != 0 ? Format("/Prev %ld\n", long{previous_xref_}) : String();
  return output_.WriteXrefAndTrailer(root_and_info_ + identifier_ + previous);
}

}  // namespace yelm
