/*
 * Carries objects from one document into another by editing their text. Edits are collected as
 * splices at places of the old text and applied together in RenumberedObjectText, which also
 * replaces the references by means of a Renumbering. The functions that return splices leave their
 * argument unchanged; their result is passed on as `changes`. MarkObjectsToCopy follows references
 * to find what has to go along, while the last two functions undo Flate compression.
 */
#include "docout/pdf/rewriting/object_rewriting.h"

#include "docout/deflate.h"
#include "docout/pdf/pdf_archive.h"
#include "docout/pdf/rewriting/object_kinds.h"

namespace yelm {

Renumbering ShiftObjectNumbers(const PdfReader& reader, int shift) {
  Renumbering numbers(reader.table().size());
  // Index 0 keeps its 0. With a shift of 10, object 3 becomes 13 and an unused object 4 becomes 0;
  // a shift of 0 keeps the numbers but still singles out the unused.
  for (int number = 1; number < Count(numbers); ++number) numbers[number] = reader.IsInUse(number) ? number + shift : 0;
  return numbers;
}

String RenumberedObjectText(const PdfText& object, const Renumbering& numbers, Vector<PdfSplice> changes) {
  object.value.ForEachReference([&](const PdfValue& old) {
    // Numbers outside the table count as left behind: with numbers {0, 11, 0}, a reference to 1
    // becomes one to 11, and references to 2 or 7 become null.
    const int number = old.number > 0 && old.number < Count(numbers) ? numbers[old.number] : 0;
    changes.push_back(Replace(old, number != 0 ? FormatReference(number) : "null"));
  });
  return object.Spliced(std::move(changes));
}

Status CopyRenumberedObject(PdfReader& reader, const PdfObject& object, const Renumbering& numbers,
                            Vector<PdfSplice> changes, PdfOutput& output) {
  const String text = RenumberedObjectText(object, numbers, std::move(changes));
  if (object.data_offset) {
    YELM_ASSIGN(const Bytes data, reader.StoredData(object));
    output.WriteStreamObject(numbers[object.number], text, data);
  } else {
    output.WriteObject(numbers[object.number], text);
  }
  return kOk;
}

Status CopyObjectUnderNewNumber(PdfReader& reader, const PdfObject& object, const Renumbering& numbers,
                                PdfOutput& output) {
  const PdfObjectKind kind = ClassifyPdfObject(object.value);
  if (kind == PdfObjectKind::kStructTreeRoot) {
    output.WriteObject(numbers[object.number], kEmptyStructureTree);
  } else if (kind == PdfObjectKind::kMetadata) {
    YELM_ASSIGN(const Bytes packet, reader.DecodedData(object));
    // Nothing is written for other metadata, so its new number gets no object here. The test needs
    // the decoded packet, as compression would hide the word.
    if (Contains(AsText(packet), "pdfaid")) WriteXmpObject(output, numbers[object.number]);
  } else {
    return CopyRenumberedObject(reader, object, numbers, {}, output);
  }
  return kOk;
}

Vector<PdfSplice> ReparentPage(const PdfText& page, const String& parent_reference, int struct_parents_shift) {
  Vector<PdfSplice> changes;
  if (page["/Parent"]) changes.push_back(Replace(page["/Parent"], parent_reference));
  if (const PdfValue& key = page["/StructParents"]; key.IsIntegerWithin(0, INT_MAX)) {
    // Key 2 with a shift of 5 becomes 7. A page without the key gets none.
    changes.push_back(Replace(key, Format("%ld", long{key.number + struct_parents_shift})));
  }
  return changes;
}

Vector<PdfSplice> RewriteStructElement(const PdfText& element, const String& parent_reference) {
  Vector<PdfSplice> changes;
  if (element["/S"]) changes.push_back(Replace(element["/S"], "/Part"));
  if (element["/P"]) changes.push_back(Replace(element["/P"], parent_reference));
  return changes;
}

Result<String> WritePageTreeWithKids(const PdfText& old_tree, std::span<const int> added_pages,
                                     bool blank_after_bracket) {
  const PdfValue& count = old_tree["/Count"];
  const PdfText kids = old_tree.Entry("/Kids");
  // The bound on /Count keeps the new sum within an int.
  if (!count.IsIntegerWithin(0, INT_MAX - Count(added_pages)) || !kids.value.is_array()) return kBadDocument;
  String text = Format("<<\n/Type /Pages\n/Count %d\n/Kids [%s", static_cast<int>(count.number) + Count(added_pages),
                       blank_after_bracket ? " " : "");
  text += std::string_view(kids.text).substr(1, kids.text.size() - 2);
  // "R" and the next number must not run together into one token.
  if (!text.ends_with('[') && !IsSpace(text.back())) text += ' ';
  // From "[3 0 R]" and page 9 comes "[3 0 R 9 0 R ]"; the old brackets were cut off above.
  for (const int page : added_pages) text += Format(blank_after_bracket ? " %d 0 R " : "%d 0 R ", page);
  return text + "]\n>>";
}

Vector<PdfSplice> RenumberNumberTreeKeys(const PdfText& tree, int first_key) {
  const PdfValue& pairs = tree["/Nums"];
  Vector<PdfSplice> changes;
  for (size_t i = 0; pairs.At(i); i += 2) {
    if (pairs.At(i).IsIntegerWithin(0, 0) && pairs.At(i + 1).is_array()) {
      // The number of changes so far is the counter. With first_key 4 and three keys 0, of which
      // the second has a reference as its value, the keys become 4, 0 and 5.
      changes.push_back(Replace(pairs.At(i), Format("%ld", long{first_key} + Count(changes))));
    }
  }
  return changes;
}

Result<Vector<int>> MarkReferencedObjects(const PdfValue& value, Vector<bool>& marks) {
  Vector<int> marked;
  bool in_range = true;
  value.ForEachReference([&](const PdfValue& reference) {
    // Once a number is out of range the rest is skipped, but earlier marks stay, so `marks` is of
    // no use after kBadDocument.
    in_range = in_range && reference.number >= 1 && reference.number < Count(marks);
    if (!in_range || marks[reference.number]) return;
    marks[reference.number] = true;
    marked.push_back(static_cast<int>(reference.number));
  });
  if (!in_range) return kBadDocument;
  return marked;
}

Result<Vector<bool>> MarkObjectsToCopy(PdfReader& reader, std::span<const PdfValue> roots) {
  Vector<bool> marks(reader.table().size());
  Vector<PdfValue> pending(roots.begin(), roots.end());
  while (!pending.empty()) {
    // An object is returned as newly marked just once, which ends cycles such as /Parent and
    // /Kids.
    YELM_ASSIGN(const Vector<int> marked, MarkReferencedObjects(pending.back(), marks));
    pending.pop_back();
    for (const int number : marked) {
      if (!reader.IsInUse(number)) continue;
      YELM_ASSIGN(PdfObject object, reader.ReadObject(number));
      pending.push_back(std::move(object.value));
    }
  }
  return marks;
}

Result<String> InflateObjectText(PdfReader& reader, const PdfObject& object) {
  String text = Format("%d %d obj\n", object.number, object.generation) + object.text;
  if (!object.data_offset) return text + "\nendobj\n";
  text += "\nstream\n";
  if (object["/Filter"] && !IsFlateEncoded(object.value)) {
    text += " ... " + object.Entry("/Filter").text + " ... ";
  } else {
    YELM_ASSIGN(const Bytes data, reader.DecodedData(object));
    text += AsText(data);
  }
  return text + "\nendstream\nendobj\n";
}

Status InflateStreamInPlace(String& filters, Bytes& data) {
  constexpr std::string_view kFlate = "/FlateDecode";
  if (!filters.starts_with(kFlate)) return kOk;
  YELM_ASSIGN(data, Inflate(data, kMostInflatedBytes));
  // The extra character is the "+": "/FlateDecode+/DCTDecode" leaves "/DCTDecode". One call undoes
  // one filter, and a failed Inflate leaves the list as it was.
  filters.erase(0, kFlate.size() + 1);
  return kOk;
}

}  // namespace yelm
