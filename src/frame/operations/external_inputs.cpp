/*
 * Takes results that the caller supplies in the operations string and stores them under the
 * attribute names of the modules that would otherwise produce them. Barcodes and text lines are
 * cut out of the string as they are read, while page geometry and extracted fields are only read.
 * Malformed input ends in an error, and where a face's token is at fault, refused names it.
 */
#include "frame/operations/external_inputs.h"

#include "core/settings_reader.h"
#include "frame/operations/token_scanners.h"
#include "frame/operations/tokens.h"
#include "records/barcodes.h"
#include "records/text_lines.h"
#include "zones/braq/text_lines_json.h"

namespace yelm {
namespace {

constexpr int kMaxExternalTextLength = 2500;
constexpr int kMaxFieldLabelLength = 31;

// Hands the text behind each of the two faces' tokens to `take`, in their order in the string, and cuts out the token
// with as much of that text as `take` has used.
Status CutOutValues(String& operations, const PerFace<std::string_view>& tokens, String& refused, auto take) {
  // The search goes by the shared start of the token names, so that both faces are met in string
  // order.
  for (size_t position = 0; (position = operations.find("_External", position)) != String::npos;) {
    const std::string_view rest = std::string_view(operations).substr(position);
    // The back is only assumed here; the next test confirms it. Other tokens with the same start
    // are stepped over.
    const Face face = rest.starts_with(tokens.front) ? Face::kFront : Face::kBack;
    if (!rest.starts_with(tokens[face])) {
      ++position;
      continue;
    }
    // The text handed over is a view into operations, so take must copy what it keeps before the
    // erase below.
    const Result<size_t> used = take(face, rest.substr(tokens[face].size()));
    if (!used.ok()) {
      refused = tokens[face];
      return used.status();
    }
    // The position stays put, because the text after the cut has moved up to it.
    operations.erase(position, tokens[face].size() + *used);
  }
  return kOk;
}

// From eight coordinates, the type, the direction, the text's length and the text.
Result<BarcodeRecord> ParseExternalBarcode(std::string_view& value) {
  double coordinates[8];
  int numbers[3];
  // Each scan moves value forward past what it read, so the order of these conditions is the order
  // of the format.
  if (!ScanNumberList(value, coordinates) || !value.starts_with(',') || !SkipPastComma(value) ||
      !ScanNumberList(value, numbers) || !SkipPastComma(value)) {
    return kBadOperation;
  }
  const auto [type, direction, stated_length] = numbers;
  // A stated length of 3000 counts as 2500, and it is this limited length that is compared with
  // the text left over.
  const int length = std::min(stated_length, kMaxExternalTextLength);
  const auto is_absurd = [](double coordinate) { return std::abs(coordinate) > kLargestSetting; };
  if (length < 0 || length > Count(value) || std::ranges::any_of(coordinates, is_absurd)) return kBadOperation;

  // An unknown type code is kept as kUnknown rather than refused, unlike a bad length or
  // coordinate.
  BarcodeRecord barcode{.accepted = true,
                        .text = String(value.substr(0, length)),
                        .type = Span{0, kBarcodeTypeCount}.Contains(type) ? static_cast<BarcodeTypeIndex>(type)
                                                                          : BarcodeTypeIndex::kUnknown,
                        .orientation = ConvertOrientationCodeToFlag(direction),
                        .valid = true,
                        .external = true};
  // Corner i takes numbers 2i and 2i + 1, so the last one takes 6 and 7; the order of kCorners
  // fixes the order expected in the string.
  for (size_t i = 0; i < kCorners.size(); ++i)
    barcode.corners.*kCorners[i] = {coordinates[2 * i], coordinates[2 * i + 1]};
  barcode.centre = BarcodeCentreOf(barcode.corners);  // by which a longer reading of the symbol finds it
  SetBarcodeReadingLine(barcode);
  // The caller works out how much was used from what remains, so the text has to be taken off as
  // well.
  value.remove_prefix(length);
  return barcode;
}

// A list of numbers that describes the page, one number for each member of each of four items.
struct GeometryList {
  PerFace<std::string_view> tokens;
  std::string_view switch_key;
  std::array<const char*, 4> items;
  std::span<const char* const> members;
};

constexpr const char* kCoordinates[] = {"x.double", "y.double"};
constexpr const char* kCoefficients[] = {"a.Double", "b.Double", "c.Double", "c_crop.Double"};

// Four items times their members gives the length of each list: 8 numbers for the corners and 16
// for the sides.
constexpr GeometryList kGeometryLists[] = {{kExternalCornersTokens,
                                            "CSkewDetect.use_external_page_corners.Bool",
                                            {"page_corner_tl", "page_corner_tr", "page_corner_bl", "page_corner_br"},
                                            kCoordinates},
                                           {kExternalSidesTokens,
                                            "CSkewDetect.use_external_tetragon_sides.Bool",
                                            {"left", "right", "top", "bottom"},
                                            kCoefficients}};

}  // namespace

Result<bool> TakeExternalBarcodes(AttributeStore& store, String& operations, String& refused) {
  PerFace<BarcodeResults> barcodes;
  YELM_TRY(CutOutValues(operations, kExternalBarcodeTokens, refused,
                        [&](Face face, std::string_view value) -> Result<size_t> {
                          std::string_view rest = value;
                          YELM_ASSIGN(BarcodeRecord barcode, ParseExternalBarcode(rest));
                          barcodes[face].push_back(std::move(barcode));
                          // Each face's list has to stay below kMaxBarcodes; the token that
                          // reaches it is refused.
                          if (Count(barcodes[face]) == kMaxBarcodes) return kBadOperation;
                          return value.size() - rest.size();
                        }));
  // Saved only after all tokens have parsed, so a refused one stores nothing. A face without
  // barcodes gets an empty list.
  for (const Face face : kFaces) CBarcode::YRM_SaveResults(store, GetImageBag(face), barcodes[face]);
  return !barcodes.front.empty() || !barcodes.back.empty();
}

Result<bool> TakeExternalTextLines(AttributeStore& store, String& operations, String& refused) {
  PerFace<TextLineList> lists;
  YELM_TRY(CutOutValues(operations, kExternalTextLinesTokens, refused,
                        [&](Face face, std::string_view value) -> Result<size_t> {
                          YELM_ASSIGN(const size_t used, ParseTextLinesJson(value, lists[face]));
                          // A token whose text yields nothing is an error, not an empty list.
                          if (used == 0) return kBadOperation;
                          return used;
                        }));
  for (const Face face : kFaces) {
    // Supplied lines are marked valid here, before they are saved as the text finder's results.
    for (TextLineRecord& line : lists[face].Lines) line.valid = true;
    CFindText::YRM_SaveResults(store, GetImageBag(face), lists[face]);
  }
  return !lists.front.Lines.empty() || !lists.back.Lines.empty();
}

Status StoreExternalPageGeometry(AttributeStore& store, std::string_view operations, Face face, String& refused) {
  const ResultsWriter write(store, GetImageBag(face));
  for (const GeometryList& list : kGeometryLists) {
    // When a token is repeated the last one counts, and a missing token leaves its list unset.
    std::optional<std::string_view> value = FindLastToken(operations, list.tokens[face]);
    if (!value) continue;
    Vector<double> numbers(list.items.size() * list.members.size());
    if (!ScanNumberList(*value, numbers)) {
      refused = list.tokens[face];
      return kBadOperation;
    }
    // Switched on only once all the numbers have been read, so a bad list is never enabled.
    write(list.switch_key, 1);
    auto number = numbers.begin();
    for (const char* item : list.items) {
      // Numbers are used up item by item: the first four sides values go to left as a, b, c and
      // c_crop, and the fifth is a of right.
      for (const char* member : list.members) write(Format("CSkewDetect.external_%s_%s", item, member), *number++);
    }
  }
  return kOk;
}

// The list is a count followed by a label and four edges per field. From "1,Name,10,20,30,40"
// comes field 00 with label Name, bbX1 10, bbY1 20, bbX2 30 and bbY2 40. A label ends at the first
// comma, so it cannot contain one.
Status StoreExtractedFields(AttributeStore& store, std::string_view list) {
  constexpr const char* kEdgeNames[] = {"bbX1", "bbY1", "bbX2", "bbY2"};
  const ResultsWriter write(store, Bag::kCommon);
  const int count = LeadingInt(list);
  write("CZoneExtract.NumFoundFields.Int", count);
  // A count of zero or less stores no fields and still succeeds; a count larger than the list runs
  // out of commas and is refused.
  for (int field = 0; field < count; ++field) {
    if (!SkipPastComma(list)) return kBadOperation;
    const std::string_view label = list.substr(0, list.find(','));
    int edges[4];
    if (!SkipPastComma(list) || !ScanNumberList(list, edges)) return kBadOperation;
    write(Format("CZoneExtract.Field.Label.%02d.String", field), label.substr(0, kMaxFieldLabelLength));
    for (int i = 0; i < Count(edges); ++i)
      write(Format("CZoneExtract.Field.%s.%02d.Int", kEdgeNames[i], field), edges[i]);
  }
  return kOk;
}

}  // namespace yelm
