/*
 * Works on whole documents in two ways. AppendPdfFile copies the objects of one file into a target
 * under shifted numbers and hangs the top kids of its page tree under the target's tree.
 * CopyPdfWithoutLinearization keeps the numbers and writes one document anew: header, first group
 * of objects, large objects, then table and trailer. Its stages share one Renumbering, in which 0
 * means not in use, and one output, so they must run in that order.
 */
#include "docout/pdf/rewriting/pdf_merge.h"

#include "docout/pdf/pdf_document.h"
#include "docout/pdf/rewriting/object_kinds.h"
#include "docout/pdf/rewriting/object_rewriting.h"

namespace yelm {
namespace {

// These describe the layout of the old file, and would be false in any other.
bool DescribesFileLayout(const PdfObject& object) {
  return object["/Type"].Is("/XRef") || object["/Type"].Is("/ObjStm") || object["/Linearized"];
}

// A kid that changes its parent must itself state what it took from the old one, and deny what the new one would give.
String InheritedEntries(const PdfObject& kid, const PdfObject& old_parent, const Renumbering& numbers,
                        const PdfDocument& document) {
  const auto text_of = [&](std::string_view key) {
    const PdfObject& holder = kid[key] ? kid : old_parent;
    return RenumberedObjectText(holder.Entry(key), numbers);
  };
  String entries;
  for (const std::string_view key : {"/Resources", "/MediaBox", "/CropBox", "/Rotate"}) {
    if (kid[key]) continue;
    String value = text_of(key);
    // The value is empty here when neither the kid nor its old parent states the key. If the
    // target hands down /Rotate 90, the kid then needs its own "/Rotate 0"; a missing /CropBox
    // means the /MediaBox, so that is written out.
    if (value.empty() && document.PagesInherit(key) && key == "/Rotate") value = "0";
    if (value.empty() && document.PagesInherit(key) && key == "/CropBox") value = text_of("/MediaBox");
    if (!value.empty()) entries += " " + String(key) + " " + value + " ";
  }
  return entries;
}

Status CopyPagesInto(PdfDocument& document, PdfReader& reader) {
  YELM_ASSIGN(const PageTreeRoot root, ReadPageTreeRoot(reader));
  PdfOutput& output = document.output();
  // ReserveObjects gives the first new number: if that is 20 for a source with objects 1 to 4, the
  // shift is 19 and they become 20 to 23.
  const Renumbering numbers = ShiftObjectNumbers(reader, output.ReserveObjects(Count(reader.table()) - 1) - 1);
  Vector<bool> is_kid(numbers.size());
  YELM_ASSIGN(const Vector<int> kids, MarkReferencedObjects(root.object["/Kids"], is_kid));
  // MarkReferencedObjects lists an object once, so fewer kids than items means a kid that is
  // repeated or not a reference.
  if (kids.size() != root.object["/Kids"].items.size() || is_kid[root.object.number]) return kBadDocument;

  for (const int number : reader.ObjectsInFileOrder()) {
    YELM_ASSIGN(const PdfObject object, reader.ReadObject(number));
    if (is_kid[number] && (!object["/Parent"] || DescribesFileLayout(object))) return kBadDocument;
    Vector<PdfSplice> changes;
    if (is_kid[number]) {
      // The new pages are not yet in page_count(), so with 3 pages in the target a /StructParents
      // of 0 becomes 3.
      changes = ReparentPage(object, document.PageTreeReference(), document.page_count());
      // Two before the end is just ahead of the closing ">>"; an empty range there inserts without
      // replacing.
      const int64_t closing = object.value.end - 2;
      changes.push_back({closing, closing, InheritedEntries(object, root.object, numbers, document)});
    }
    if (!DescribesFileLayout(object)) YELM_TRY(CopyRenumberedObject(reader, object, numbers, changes, output));
  }
  Vector<String> references;
  for (const int kid : kids) references.push_back(FormatReference(numbers[kid]));
  // A kid may be a subtree of several pages, so the count comes from the old root and not from the
  // number of references.
  document.AddPages(references, root.page_count);
  return kOk;
}

}  // namespace

Status AppendPdfFile(const char* path, const DocumentTarget& target) {
  std::optional<ByteStream> source = ByteStream::OpenForReading(path);
  if (!source) return kCannotOpen;
  // The source is read before the target is opened, so a missing or unreadable source fails before
  // the target is touched.
  YELM_ASSIGN(PdfReader reader, PdfReader::Open(*source));
  YELM_ASSIGN(ByteStream stream, OpenDocumentTarget(target, PdfLengthInBuffer));
  YELM_ASSIGN(PdfDocument document, PdfDocument::Open(stream, {}));
  YELM_TRY(CopyPagesInto(document, reader));
  YELM_TRY(document.Finish());
  return FinishDocumentTarget(target, stream);
}

void WritePdfHeaderVersion(PdfOutput& output, std::string_view source_header, bool needs_version_1_5) {
  constexpr std::string_view kSignature = "%PDF-";
  const std::string_view stated = source_header.starts_with(kSignature) ? source_header.substr(kSignature.size()) : "";
  // "%PDF-1.6" gives 1.6, and "%PDF-1.3" gives 1.4, or 1.5 if that is needed. The cap of 9.9 below
  // keeps the text to three characters.
  const double version = std::max(LeadingDouble(stated.substr(0, 3)), needs_version_1_5 ? 1.5 : 1.4);
  output.WriteHeader(Format("%3.1f", std::min(version, 9.9)));
}

// Images, contents and resources are what makes a document large; they follow everything a reader needs first.
bool IsCopiedLast(PdfObjectKind kind) {
  return kind == PdfObjectKind::kImage || kind == PdfObjectKind::kContent || kind == PdfObjectKind::kResource ||
         kind == PdfObjectKind::kXObject;
}

Status WriteNullObjectsCopy(PdfReader& reader, std::span<const PdfObjectKind> kinds, const Renumbering& numbers,
                            PdfOutput& output) {
  for (int number = 1; number < Count(numbers); ++number) {
    if (numbers[number] == 0 || IsCopiedLast(kinds[number])) continue;
    YELM_ASSIGN(const PdfObject object, reader.ReadObject(number));
    // Their numbers stay taken, so that no reference needs to change.
    if (DescribesFileLayout(object) || kinds[number] == PdfObjectKind::kHints) {
      output.WriteNullObject(numbers[number]);
    } else {
      YELM_TRY(CopyRenumberedObject(reader, object, numbers, {}, output));
    }
  }
  return kOk;
}

Status CopyObjectsOfKinds(PdfReader& reader, std::span<const PdfObjectKind> kinds, const Renumbering& numbers,
                          std::span<const PdfObjectKind> wanted, PdfOutput& output) {
  for (int number = 1; number < Count(numbers); ++number) {
    if (numbers[number] == 0 || std::ranges::find(wanted, kinds[number]) == wanted.end()) continue;
    YELM_ASSIGN(const PdfObject object, reader.ReadObject(number));
    YELM_TRY(CopyRenumberedObject(reader, object, numbers, {}, output));
  }
  return kOk;
}

Status WriteXrefAndTrailerCopy(const PdfReader& reader, const Renumbering& numbers, PdfOutput& output, char line_end) {
  String entries;
  for (const std::string_view key : {"/Info", "/Root", "/ID"}) {
    // The keys are looked up one by one, so they may come from different trailers; one that is
    // missing is left out.
    const String value = RenumberedObjectText(reader.TrailerWith(key).Entry(key), numbers);
    if (!value.empty()) entries += String(key) + " " + value + line_end;
  }
  return output.WriteXrefAndTrailer(entries);
}

Result<Bytes> CopyPdfWithoutLinearization(ByteStream& source, bool needs_version_1_5, char line_end) {
  YELM_ASSIGN(PdfReader reader, PdfReader::Open(source));
  YELM_ASSIGN(const Vector<PdfObjectKind> kinds, ClassifyPdfObjects(reader));
  const Renumbering numbers = ShiftObjectNumbers(reader, 0);
  ByteStream copy;
  PdfOutput output(copy, line_end);
  WritePdfHeaderVersion(output, AsText(source.ReadRange(0, 16)), needs_version_1_5);
  output.ReserveObjects(Count(numbers) - 1);
  YELM_TRY(WriteNullObjectsCopy(reader, kinds, numbers, output));
  // Must name the same kinds as IsCopiedLast: one more would be written twice, one fewer not at
  // all.
  constexpr PdfObjectKind kLast[] = {PdfObjectKind::kImage, PdfObjectKind::kContent, PdfObjectKind::kResource,
                                     PdfObjectKind::kXObject};
  YELM_TRY(CopyObjectsOfKinds(reader, kinds, numbers, kLast, output));
  YELM_TRY(WriteXrefAndTrailerCopy(reader, numbers, output, line_end));
  return std::move(copy).TakeWritten();
}

Result<PdfReader> ReadClassicXref(ByteStream& stream) {
  if (AsText(stream.ReadRange(0, 5)) != "%PDF-") return kBadDocument;
  Result<PdfReader> reader = PdfReader::Open(stream);
  // A single cross-reference stream is enough to refuse the file, even in an older section.
  if (reader.ok() && !std::ranges::all_of(reader->sections(), &XrefSection::classic)) return kBadDocument;
  return reader;
}

}  // namespace yelm
