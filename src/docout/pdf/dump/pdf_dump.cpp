/*
 * Reads a PDF into a DumpDocument, with the position, length and role of its objects and the
 * content of its pages. The reader first lists the objects, then reads the header, the catalog and
 * each page in turn. The listing has to come first, because the later steps record roles in that
 * list by object number. An error in any step ends the whole parse, and no partial document is
 * returned.
 */
#include "docout/pdf/dump/pdf_dump.h"

#include "docout/pdf/pdf_document.h"

namespace yelm {
namespace {

using enum PdfObjectKind;

// A single name comes back as it is; an array of two becomes "/ASCII85Decode+/FlateDecode".
String JoinFilters(const PdfValue& filter) {
  if (!filter.is_array()) return filter.word;
  String joined;
  for (const PdfValue& name : filter.items) joined += (joined.empty() ? "" : "+") + name.word;
  return joined;
}

// Follows the document from its catalog, and marks each object with the part that it is found to play.
class DumpReader {
 public:
  DumpReader(PdfReader& reader, DumpDocument& document) : reader_(reader), document_(document) {}

  Status Read() {
    const Vector<int> order = MeasureObjects();
    if (order.empty()) return kBadFile;
    YELM_TRY(ReadDumpHeader(order.front()));
    YELM_ASSIGN(const PageTreeRoot root, ReadDumpCatalog());
    // Only a flat page tree is accepted: the total must equal the number of direct kids, and
    // ReadDumpPage rejects a kid that has kids itself.
    if (root.page_count != Count(root.object["/Kids"].items)) return kBadFile;
    for (const PdfValue& kid : root.object["/Kids"].items) {
      YELM_ASSIGN(DumpPage page, ReadDumpPage(kid, root.object));
      // Runs after ReadDumpPage, which collects the images that placements are looked up in.
      YELM_TRY(AnalyzeDumpContent(page));
      document_.pages.push_back(std::move(page));
    }
    return kOk;
  }

 private:
  void Mark(const PdfValue& reference, PdfObjectKind kind) {
    // Direct values have no object to mark, and the check keeps a reference to an unused number
    // from indexing the list. A later mark replaces an earlier one.
    if (reference.is_reference() && reader_.IsInUse(reference.number)) document_.objects[reference.number].kind = kind;
  }
  Result<PdfObject> Follow(const PdfValue& reference, PdfObjectKind kind) {
    Mark(reference, kind);
    return reader_.Follow(reference);
  }
  Result<PdfValue> Resolve(const PdfValue& value, PdfObjectKind kind) {
    Mark(value, kind);
    return reader_.Resolve(value);
  }

  // Gives the objects that stand in the file itself, in their order there.
  Vector<int> MeasureObjects() {
    // An object is taken to reach up to whatever starts next, so the end of the file and the
    // cross-reference sections count as starts too.
    Vector<int64_t> starts = {reader_.stream().size()};
    for (const XrefSection& section : reader_.sections()) starts.push_back(section.offset);
    for (const PdfObjectEntry& entry : reader_.table()) {
      // One entry for each row of the table, free ones included, so that the index equals the
      // object number.
      document_.objects.push_back({entry});
      if (entry.in_use()) starts.push_back(entry.offset);
    }
    std::ranges::sort(starts);
    Vector<int> order = reader_.ObjectsInFileOrder();
    std::erase_if(order, [&](int number) { return reader_.table()[number].offset <= 0; });
    for (const int number : order) {
      DumpObjectEntry& object = document_.objects[number];
      // Looks for a strictly greater start, which skips the object's own. With starts at 15, 90
      // and 200, the object at 15 gets a length of 75.
      const auto next = std::ranges::upper_bound(starts, object.entry.offset);
      object.length = next != starts.end() ? *next - object.entry.offset : 0;
    }
    return order;
  }

  Status ReadDumpHeader(int first_object) {
    constexpr size_t kLongestVersion = 19;
    YELM_ASSIGN(const PdfObject first, reader_.ReadObject(first_object));
    const Bytes head = reader_.stream().ReadRange(0, reader_.table()[first_object].offset);
    // The version ends at the first space or line break, or after 19 characters: "%PDF-1.4" from a
    // usual first line. If no such character is found, the limit applies.
    document_.version = AsText(head).substr(0, std::min(AsText(head).find_first_of(" \r\n"), kLongestVersion));
    // Whatever else precedes the first object is kept, beginning with the line break.
    document_.header.assign(head.begin() + Count(document_.version), head.end());
    // A linearized file has this dictionary in its first object, so no other needs to be looked
    // at.
    if (!first["/Linearized"]) return kOk;

    document_.objects[first_object].kind = kLinearized;
    document_.linearization = first.value;
    // The first number of /H is the file offset of the hint stream, not an object number, and has
    // to be traced back to its object.
    const std::optional<int> number = reader_.ObjectAt(first["/H"].At(0).number);
    if (!number) return kBadFile;
    document_.objects[*number].kind = kHints;
    YELM_ASSIGN(const PdfObject hints, reader_.ReadObject(*number));
    Mark(hints["/Length"], kLength);
    YELM_ASSIGN(document_.hints, reader_.DecodedData(hints));
    return kOk;
  }

  Result<PageTreeRoot> ReadDumpCatalog() {
    YELM_ASSIGN(PageTreeRoot root, ReadPageTreeRoot(reader_));
    // A file with several sections can name a different catalog or information object in each, and
    // all of them are marked.
    for (const XrefSection& section : reader_.sections()) {
      Mark(section.trailer["/Root"], kRoot);
      Mark(section.trailer["/Info"], kInfo);
    }
    Mark(root.catalog["/Pages"], kPages);
    document_.catalog = root.catalog.number;
    document_.page_tree = root.object.number;
    document_.info = reader_.TrailerWith("/Info")["/Info"].number;
    document_.identifier = reader_.TrailerWith("/ID").Entry("/ID").text;
    document_.is_pdf_a = Contains(root.catalog.text, "/GTS_PDFA1");
    return root;
  }

  Result<DumpPage> ReadDumpPage(const PdfValue& reference, const PdfObject& parent) {
    YELM_ASSIGN(const PdfObject object, Follow(reference, kPage));
    if (object["/Kids"]) return kBadFile;
    const auto inherited = [&](std::string_view key) -> const PdfValue& {
      // The page's own value comes before the one of the tree root, which is the only ancestor in
      // a flat tree.
      return object[key] ? object[key] : parent[key];
    };
    DumpPage page{.object = object.number, .resources = inherited("/Resources").number};
    YELM_ASSIGN(const PdfValue box, reader_.Resolve(inherited("/MediaBox")));
    for (size_t i = 0; i < page.media_box.size(); ++i) page.media_box[i] = LeadingDouble(box.At(i).word);

    YELM_ASSIGN(const PdfValue resources, Resolve(inherited("/Resources"), kResource));
    YELM_TRY(ReadDumpResources(resources, page));
    // Of an array of content streams the first is read.
    const PdfValue& contents = object["/Contents"].is_array() ? object["/Contents"].At(0) : object["/Contents"];
    // A page may lack contents; its content fields then keep their defaults.
    if (contents) YELM_TRY(ReadDumpContent(contents, page));
    YELM_ASSIGN(PdfValue annotations, reader_.Resolve(object["/Annots"]));
    page.annotations = std::move(annotations.items);
    for (const PdfValue& entry : page.annotations) {
      YELM_ASSIGN(const PdfValue annotation, Resolve(entry, kAnnotation));
      Mark(annotation["/A"], kAction);
    }
    return page;
  }

  Status ReadDumpResources(const PdfValue& resources, DumpPage& page) {
    YELM_ASSIGN(const PdfValue procedures, reader_.Resolve(resources["/ProcSet"]));
    // Covers /ImageB, /ImageC and /ImageI, the standard procedure sets for images.
    page.lists_image_procedures =
        std::ranges::any_of(procedures.items, [](const PdfValue& name) { return name.word.starts_with("/Image"); });
    YELM_ASSIGN(PdfValue fonts, reader_.Resolve(resources["/Font"]));
    page.fonts = std::move(fonts.items);
    // Fonts are marked but not read, as only their references are kept.
    for (const PdfValue& font : page.fonts) Mark(font, kFont);
    YELM_ASSIGN(const PdfValue images, reader_.Resolve(resources["/XObject"]));
    for (const PdfValue& reference : images.items) YELM_TRY(ReadDumpImage(reference, page));
    return kOk;
  }

  Status ReadDumpImage(const PdfValue& reference, DumpPage& page) {
    YELM_ASSIGN(const PdfObject image, Follow(reference, kImage));
    YELM_ASSIGN(const PdfValue length, Resolve(image["/Length"], kLength));
    // The length must be a whole number no larger than the file, and the object must really have a
    // stream; data_offset is dereferenced below.
    if (!image.data_offset || !length.IsIntegerWithin(0, reader_.stream().size())) return kBadFile;
    // The key is the name under which the content stream invokes the image, and PlaceImage
    // searches for it.
    page.images.push_back({.name = reference.key,
                           .object = image.number,
                           .width = image["/Width"].number,
                           .height = image["/Height"].number,
                           .bits_per_component = image["/BitsPerComponent"].number,
                           .color_space = image.Entry("/ColorSpace").text,
                           .filters = JoinFilters(image["/Filter"]),
                           .data_offset = *image.data_offset,
                           .stream_length = length.number});
    return kOk;
  }

  Status ReadDumpContent(const PdfValue& reference, DumpPage& page) {
    YELM_ASSIGN(const PdfObject content, Follow(reference, kContent));
    YELM_ASSIGN(const PdfValue length, Resolve(content["/Length"], kLength));
    YELM_ASSIGN(page.content, reader_.DecodedData(content));
    page.content_object = content.number;
    // Zero says that the length stands directly in the dictionary, as no real object has that
    // number.
    page.content_length_object = content["/Length"].is_reference() ? content["/Length"].number : 0;
    // The length as stored, before decoding, while page.content holds the decoded bytes.
    page.stored_content_length = length.number;
    return kOk;
  }

  // Both are borrowed and have to outlive the DumpReader.
  PdfReader& reader_;
  DumpDocument& document_;
};

}  // namespace

Result<DumpDocument> ParsePdfForDump(ByteStream& stream) {
  if (AsText(stream.ReadRange(0, 5)) != "%PDF-") return kBadFile;
  Result<PdfReader> reader = PdfReader::Open(stream);
  DumpDocument document;
  const Status status = reader.ok() ? DumpReader(*reader, document).Read() : reader.status();
  // These two become kBadFile for the caller; other failures pass through unchanged.
  if (status == kBadDocument || status == kDegenerate) return kBadFile;
  YELM_TRY(status);
  return document;
}

}  // namespace yelm
