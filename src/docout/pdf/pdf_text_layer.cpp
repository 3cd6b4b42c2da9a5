#include "docout/pdf/pdf_text_layer.h"

#include "core/text.h"

namespace yelm {
namespace {

// A Courier glyph advances 0.6 em, and the text is set at a tenth of its width.
constexpr double kWidthsPerAdvance = 17;
constexpr double kEmsPerAscent = 1.7;

String Escaped(std::string_view text) {
  String escaped;
  for (const char c : text) {
    if (c == '(' || c == ')' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

String TextMatrix(const TextLayerItem& item, double page_height, Point scale) {
  const double left = item.box.left;
  const double top = item.box.top;
  const double right = item.box.right;
  const double bottom = item.box.bottom;
  const double baseline = item.baseline;
  const double length = item.orientation % 2 == 0 ? (right - left + 1) * scale.x : (bottom - top + 1) * scale.y;
  const double stretch = length * kWidthsPerAdvance / Count(item.text);
  const auto origin = [&](double x, double y) {
    return Format(" %6.4f %6.4f", x * scale.x, (page_height - y) * scale.y);
  };
  switch (item.orientation) {
    case 0:
      return Format("%6.4f 0 0 %6.4f", stretch, (baseline - top + 1) * scale.y * kEmsPerAscent) +
             origin(left - 1, baseline + 1);
    case 1:
      return Format("0 %6.4f %6.4f 0", stretch, -(baseline - left) * scale.x * kEmsPerAscent) +
             origin(baseline + 1, bottom + 1);
    case 2:
      return Format("%6.4f 0 0 %6.4f", -stretch, -(bottom - baseline + 1) * scale.y * kEmsPerAscent) +
             origin(right + 1, baseline - 1);
    default:
      return Format("0 %6.4f %6.4f 0", -stretch, (right - baseline + 1) * scale.x * kEmsPerAscent) +
             origin(baseline - 1, top - 1);
  }
}

}  // namespace

String DrawTextLayer(std::span<const TextLayerItem> items, int page_height, Resolution resolution) {
  const Point scale{kPointsPerInch / resolution.x, kPointsPerInch / resolution.y};
  String operators = "BT\n/MyFont 1 Tf\n3 Tr\n0 TL\n10 Tz\n";
  for (const TextLayerItem& item : items) {
    if (item.text.empty() || item.orientation < 0 || item.orientation > 3) continue;
    operators += TextMatrix(item, page_height, scale) + " Tm\n(" + Escaped(item.text) + " ) Tj\n";
  }
  return operators + "ET\n";
}

}  // namespace yelm
