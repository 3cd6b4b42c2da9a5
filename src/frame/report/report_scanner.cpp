/*
 * Takes the page's corners or side equations back out of a finished report as comma-separated
 * numbers. A layout table for each format and part holds four groups of labels.
 * CopyOutlineFromReport walks through the chosen table and has ScanDoubleAfterLabel search from
 * the cursor on, which moves past the label before the number is parsed.
 */
#include "frame/report/report_scanner.h"

#include <array>
#include <cmath>

#include "core/text.h"

namespace yelm {
namespace {

// Keeps every number within the room that callers are told to leave.
constexpr double kLargestNumber = 1e12;

// The labels in front of the numbers of one corner or side; a number with an empty label follows the one before.
using Labels = std::array<std::string_view, 4>;
using Layout = std::array<Labels, 4>;

constexpr Layout kTextCorners = {{{"TL: x, y"}, {"TR: x, y"}, {"BL: x, y"}, {"BR: x, y"}}};
constexpr Layout kTextSides = {{{"Left:"}, {"Right:"}, {"Top:"}, {"Bottom:"}}};
constexpr Layout kJsonCorners = {
    {{"\"TLx\": ", "\"TLy\": "}, {"\"TRx\": ", "\"TRy\": "}, {"\"BLx\": ", "\"BLy\": "}, {"\"BRx\": ", "\"BRy\": "}}};
constexpr Layout kJsonSides = {{{"\"Left\":   { \"a\":", "\"b\":", "\"c\":", "\"d\":"},
                                {"\"Right\":  { \"a\":", "\"b\":", "\"c\":", "\"d\":"},
                                {"\"Top\":    { \"a\":", "\"b\":", "\"c\":", "\"d\":"},
                                {"\"Bottom\": { \"a\":", "\"b\":", "\"c\":", "\"d\":"}}};

Result<double> ScanDoubleAfterLabel(std::string_view label, std::string_view& cursor) {
  const size_t position = cursor.find(label);
  if (position == cursor.npos) return kLabelNotFound;
  cursor.remove_prefix(position + label.size());
  const std::optional<double> number = ScanDouble(cursor);
  // A number beyond 1e12 either way gets the same status as a missing label.
  if (!number || std::abs(*number) > kLargestNumber) return kLabelNotFound;
  return *number;
}

}  // namespace

Status CopyOutlineFromReport(std::string_view report, bool is_json, OutlinePart part, String& list) {
  const bool corners = part == OutlinePart::kCornerList;
  const Layout& layout = corners ? (is_json ? kJsonCorners : kTextCorners) : (is_json ? kJsonSides : kTextSides);
  std::string_view cursor = report;
  for (const Labels& labels : layout) {
    // Text groups are each searched from the start of the report, so their order there is free;
    // JSON groups must follow one another.
    if (!is_json) cursor = report;
    String group;
    for (const std::string_view label : std::span(labels).first(corners ? 2 : 4)) {
      YELM_ASSIGN(const double number, ScanDoubleAfterLabel(label, cursor));
      group += Format(corners ? "%10.4f," : "%16.8f,", number);
    }
    // Added whole, so a missing y never leaves its x in the list.
    list += group;
  }
  // Eight corner numbers bring eight commas, and the last one has to go.
  list.pop_back();
  return kOk;
}

}  // namespace yelm
