/*
 * Reads documents from text by searching each line for markers, without a full XML parser.
 * DocumentReader takes one line at a time from the front of the text and hands it to the reader of
 * the section it opens, which goes on to its closing tag. Pages must come before the elements and
 * fields, which are stored in them by id. SplitBRAQLists cuts a list of documents into pieces,
 * reads each one and pairs it with an image path by position.
 */
#include "zones/braq/braq_reader.h"

#include "core/platform.h"
#include "core/text.h"
#include "records/text_lines.h"
#include "zones/braq/xml_text.h"

namespace yelm {
namespace {

constexpr size_t kNowhere = std::string_view::npos;
constexpr size_t kMaxPathLength = 255;
// Table entries that a document may ask for beyond one for each of its bytes, since its ids may have gaps.
constexpr int kSpareEntries = 100'000;

// A missing marker gives nothing here, whereas Before then returns the whole text.
std::optional<std::string_view> After(std::string_view text, std::string_view marker) {
  const size_t position = text.find(marker);
  return position == kNowhere ? std::nullopt : std::optional(text.substr(position + marker.size()));
}

std::string_view Before(std::string_view text, std::string_view marker) { return text.substr(0, text.find(marker)); }

// The number that an attribute's marker, such as `id="`, opens; read as far as it goes, as the writer's readers do.
std::optional<int> AttributeInt(std::string_view text, std::string_view marker) {
  // Nothing is returned only when the marker is missing.
  const std::optional<std::string_view> value = After(text, marker);
  return value ? std::optional(LeadingInt(*value)) : std::nullopt;
}

String DecodedBetween(std::string_view text, std::string_view opening, std::string_view closing) {
  // The length is cut after decoding, so that the limit applies to decoded characters and no
  // entity is split.
  String decoded = DecodeXmlEntities(DecodeUnwritableBytes(Before(After(text, opening).value_or(""), closing)));
  decoded.resize(std::min(Count(decoded), kMaxLineCharacters));
  return decoded;
}

// Written as [left,top-right,bottom].
Rect BoxOf(std::string_view tag) {
  // `rt="[10,20-110,60]"` gives left 10, top 20, right 110 and bottom 60. Each call continues
  // behind the separator of the last, which works because a braced list is evaluated from left to
  // right. After a missing separator the remaining numbers are 0.
  std::string_view rest = After(tag, "rt=\"").value_or("");
  const auto number_after = [&](std::string_view separator) {
    rest = After(rest, separator).value_or("");
    return ScanInt(rest).value_or(0);
  };
  return {number_after("["), number_after(","), number_after("-"), number_after(",")};
}

class DocumentReader {
 public:
  // The reader keeps views into the text, which must outlive it. All tables share this one budget
  // of entries.
  explicit DocumentReader(std::string_view text) : rest_(text), entries_left_(int64_t{kSpareEntries} + Count(text)) {}

  // Moves the document out at the end, so a reader can be used only once.
  Result<BRAQDocument> Read() && {
    while (NextLineBefore("<Document")) {
    }
    if (rest_.empty()) return BRAQDocument();
    page_count_ = AttributeInt(line_, "npages=\"").value_or(0);
    document_.version = LeadingDouble(After(line_, "version=\"").value_or(""));
    document_.encrypted = Contains(line_, "encrypted=\"true\"");
    while (NextLineBefore("</Document>")) YELM_TRY(ReadSection());
    return std::move(document_);
  }

 private:
  // False at the end of the text, and on a line that starts with the tag.
  bool NextLineBefore(std::string_view tag) {
    if (rest_.empty()) return false;
    // Leading blanks and control bytes are stripped from the line below, so that tags may be
    // indented. The cast to unsigned keeps bytes above 127 from passing for control bytes where
    // char is signed.
    line_ = Before(rest_, "\n");
    rest_.remove_prefix(std::min(line_.size() + 1, rest_.size()));
    while (!line_.empty() && static_cast<uint8_t>(line_.front()) <= ' ') line_.remove_prefix(1);
    return !line_.starts_with(tag);
  }

  Status ReadSection() {
    if (line_.starts_with("<Pages>")) return ReadPages();
    if (line_.starts_with("<Elements>")) return ReadElements();
    if (line_.starts_with("<Fields>")) return ReadFields();
    // Skipped as a whole, so that no line inside can be mistaken for the start of another section.
    if (line_.starts_with("<Metadata>")) SkipTo("</Metadata>");
    if (line_.starts_with("<Tables>")) SkipTo("</Tables>");
    return kOk;
  }

  void SkipTo(std::string_view tag) {
    while (NextLineBefore(tag)) {
    }
  }

  template <typename Entry>
  Status Grow(Vector<Entry>& table, int64_t count) {
    if (count <= Count(table)) return kOk;
    // Only added entries are charged: growing from 3 to 10 costs 7. The budget is checked before
    // the table is resized, so a huge id fails without allocating.
    entries_left_ -= count - Count(table);
    if (entries_left_ < 0) return kMalformed;
    table.resize(count);
    return kOk;
  }

  template <typename Entry>
  Result<Entry*> EntryAt(Vector<Entry>& table, int id) {
    if (id < 0) return kMalformed;
    // Widened first, because the largest int plus one would overflow. The pointer returned holds
    // until the table grows again.
    YELM_TRY(Grow(table, int64_t{id} + 1));
    return &table[id];
  }

  // A tag without the attribute stays on the page of the one before it.
  Result<BRAQPage*> PageOf(std::string_view tag, std::string_view attribute, int& index) {
    // `index` carries the current page from one tag to the next. It must name a page that already
    // exists, so elements or fields ahead of the pages are malformed.
    index = AttributeInt(tag, attribute).value_or(index);
    if (index < 0 || index >= Count(document_.pages)) return kMalformed;
    return &document_.pages[index];
  }

  Status ReadPages() {
    if (page_count_ < 0) return kMalformed;
    YELM_TRY(Grow(document_.pages, page_count_));
    for (int index = 0; NextLineBefore("</Pages>");) {
      const bool opens_page = line_.starts_with("<Pag");
      if (!opens_page && !line_.starts_with("<Img")) continue;
      // An image line gets an empty tag, so it belongs to the page opened before it and its own id
      // is not looked at.
      YELM_ASSIGN(BRAQPage* const page, PageOf(opens_page ? line_ : "", "id=\"", index));
      // The first name that is not empty stays, whether it comes from the page's tag or from an
      // image line.
      if (page->image_name.empty()) page->image_name = DecodedBetween(line_, "im=\"", "\"");
      if (!opens_page) continue;
      page->size = {AttributeInt(line_, "wd=\"").value_or(0), AttributeInt(line_, "ht=\"").value_or(0)};
      page->view_scale = LeadingDouble(After(line_, "vs=\"").value_or(""));
    }
    return kOk;
  }

  Status ReadElements() {
    for (int index = 0; NextLineBefore("</Elements>");) {
      if (!line_.starts_with("<Elm")) continue;
      // Attributes are searched only up to the end of the tag, so that the element's text cannot
      // supply them.
      const std::string_view tag = Before(line_, "\">");
      YELM_ASSIGN(BRAQPage* const page, PageOf(tag, "pg=\"", index));
      // An element without an id is malformed, and one that repeats an id replaces the earlier
      // one.
      YELM_ASSIGN(BRAQElement* const element, EntryAt(page->elements, AttributeInt(tag, "id=\"").value_or(-1)));
      *element = {BoxOf(tag), DecodedBetween(line_, "\">", "</Elm>")};
    }
    return kOk;
  }

  Status ReadFields() {
    for (int index = 0, id = 0; NextLineBefore("</Fields>");) {
      // One line may hold several fields, so it is used up entry by entry.
      while (line_.starts_with("<Fld")) {
        const std::string_view entry = Before(line_, "</Fld>");
        const std::string_view tag = Before(entry, "\">");
        // A field without an id takes that of the field before it, across pages too.
        id = AttributeInt(tag, "id=\"").value_or(id);
        YELM_ASSIGN(BRAQPage* const page, PageOf(tag, "pg=\"", index));
        YELM_ASSIGN(BRAQField* const field, EntryAt(page->fields, id));
        *field = {{BoxOf(tag), DecodedBetween(entry, "\">", "</Fld>")}, DecodedBetween(tag, "lb=\"", "\"")};
        // Searches from behind the current entry. If no other field follows, the line becomes
        // empty and the loop ends.
        line_.remove_prefix(std::min(line_.find("<Fld", entry.size()), line_.size()));
      }
    }
    return kOk;
  }

  std::string_view rest_;
  std::string_view line_;
  int64_t entries_left_;
  int page_count_ = 0;
  BRAQDocument document_;
};

// Text ahead of the first marker is dropped, and each piece ends at the next marker: with the
// marker M, `aMbMc` gives b and c.
Vector<std::string_view> PiecesAfter(std::string_view list, std::string_view marker, int max_count) {
  Vector<std::string_view> pieces;
  for (auto rest = After(list, marker); rest && Count(pieces) < max_count; rest = After(*rest, marker)) {
    pieces.push_back(Before(*rest, marker));
  }
  return pieces;
}

}  // namespace

Result<BRAQDocument> ReadBRAQDocument(std::string_view text) { return DocumentReader(text).Read(); }

Result<BRAQDocument> ReadBRAQFile(const char* path) {
  YELM_ASSIGN(const Bytes bytes, ReadWholeFile(path));
  return ReadBRAQDocument(AsText(bytes));
}

Result<Vector<BRAQDocument>> SplitBRAQLists(std::string_view documents, std::string_view image_paths, int max_count) {
  const Vector<std::string_view> paths = PiecesAfter(image_paths, "#BRAQ_IMAGE_", max_count);
  Vector<BRAQDocument> read;
  for (const std::string_view text : PiecesAfter(documents, "#BRAQ_DATA_", max_count)) {
    // One document that cannot be read fails the whole list.
    YELM_ASSIGN(BRAQDocument document, ReadBRAQDocument(text));
    // The number read so far is the position of this document. One without pages still uses up its
    // path, and documents beyond the last path keep the names they came with.
    if (read.size() < paths.size() && !document.pages.empty()) {
      const std::string_view path = paths[read.size()];
      // A path that is too long clears the name instead of being cut.
      document.pages[0].image_name = path.size() > kMaxPathLength ? "" : path;
    }
    read.push_back(std::move(document));
  }
  if (read.empty()) return kNoSuchPage;
  return read;
}

}  // namespace yelm
