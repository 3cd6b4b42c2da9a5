/*
 * Decides what an object of a PDF is from its own dictionary, and gives each kind its spellings.
 * One table serves both ways: a kind indexes it for its names, and a /Type is searched in it for
 * its kind. ClassifyPdfObjects runs ClassifyPdfObject over the objects in use and then corrects
 * the result for the hint stream, which is found by file offset instead.
 */
#include "docout/pdf/rewriting/object_kinds.h"

namespace yelm {
namespace {

struct KindSpelling {
  std::string_view name;
  std::string_view report_word;
  std::string_view type;  // the /Type that declares it
};

// The row is the numeric value of the kind, so rows and enumerators must keep the same order:
// "/Font" stands in row 5, and kFont is 5.
constexpr KindSpelling kSpellings[] = {{"PDF_UNKNOWN_TYPE", "UNKNOWN"},
                                       {"PDF_LENGTH_TYPE", "Length"},
                                       {"PDF_LINEARIZED_TYPE", "Linearization"},
                                       {"PDF_HINTS_TYPE", "Hints"},
                                       {"PDF_IMAGE_TYPE", "Image"},
                                       {"PDF_FONT_TYPE", "Font", "/Font"},
                                       {"PDF_ROOT_TYPE", "Root", "/Catalog"},
                                       {"PDF_CONTENT_TYPE", "Content"},
                                       {"PDF_PAGES_TYPE", "Pages", "/Pages"},
                                       {"PDF_PAGE_TYPE", "Page", "/Page"},
                                       {"PDF_RESOURCE_TYPE", "Resource"},
                                       {"PDF_ANNOTATION_TYPE", "Annotation"},
                                       {"PDF_ACTION_TYPE", "Action"},
                                       {"PDF_INFO_TYPE", "Information"},
                                       {"PDF_STRUCT_ELEMENT_TYPE", "", "/StructElem"},
                                       {"PDF_OUTPUT_INTENT_TYPE", "", "/OutputIntent"},
                                       {"PDF_XOBJECT_TYPE", "", "/XObject"},
                                       {"PDF_FONT_DESCRIPTOR_TYPE", "", "/FontDescriptor"},
                                       {"PDF_METADATA_TYPE", "", "/Metadata"},
                                       {"PDF_STRUCT_TREE_ROOT_TYPE", "", "/StructTreeRoot"}};

}  // namespace

std::string_view KindName(PdfObjectKind kind) { return kSpellings[static_cast<int>(kind)].name; }
std::string_view ReportWord(PdfObjectKind kind) { return kSpellings[static_cast<int>(kind)].report_word; }

PdfObjectKind ClassifyPdfObject(const PdfValue& value) {
  if (const PdfValue& type = value["/Type"]) {
    // A /Type settles the matter, even an unlisted one: "/XRef" gives kUnknown without a look at
    // /Length. An empty word would meet row 0, which is kUnknown too.
    const auto* known = std::ranges::find(kSpellings, std::string_view(type.word), &KindSpelling::type);
    return known != std::end(kSpellings) ? static_cast<PdfObjectKind>(known - kSpellings) : PdfObjectKind::kUnknown;
  }
  if (value["/Linearized"]) return PdfObjectKind::kLinearized;
  return value["/Length"] ? PdfObjectKind::kLength : PdfObjectKind::kUnknown;
}

Result<Vector<PdfObjectKind>> ClassifyPdfObjects(PdfReader& reader) {
  const PdfObjectTable& table = reader.table();
  Vector<PdfObjectKind> kinds(table.size());
  int64_t hint_offset = 0;
  for (int number = 1; number < Count(table); ++number) {
    if (!reader.IsInUse(number)) continue;
    YELM_ASSIGN(const PdfObject object, reader.ReadObject(number));
    kinds[number] = ClassifyPdfObject(object.value);
    if (kinds[number] == PdfObjectKind::kLinearized) hint_offset = object["/H"].At(0).number;
  }
  // Comes after the loop because the hint stream may have a lower number than the dictionary whose
  // /H gives its offset. Its own entry, kLength if it has no /Type, is overwritten.
  if (const std::optional<int> hints = reader.ObjectAt(hint_offset)) kinds[*hints] = PdfObjectKind::kHints;
  return kinds;
}

}  // namespace yelm
