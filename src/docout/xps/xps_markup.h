// The XML of an XPS package. A page is measured in pixels of its image's rows, not in 1/96 inch.
#pragma once

#include "docout/document_records.h"

namespace yelm {

inline constexpr std::string_view kFixedDocumentPart = "Documents/1/FixedDoc.fdoc";
inline constexpr std::string_view kXpsFontPart = "Resources/Fonts/Cour.ttf";

struct XpsTextPart {
  std::string_view name;
  String text;
};
// The parts that are the same in every package.
std::array<XpsTextPart, 4> PackageParts();

String FixedDocumentMarkup(int page_count);
// How many pages a fixed document lists, if they are exactly those from 1 on, in their order.
std::optional<int> CountListedPages(std::string_view markup);

String PageRelationships(std::span<const String> image_parts, bool with_font);

// An image part, and how much of it a brush paints.
struct XpsBrush {
  String part;
  Size size;
  Resolution resolution;
};

class XpsPageMarkup {
 public:
  XpsPageMarkup(Size size, Resolution resolution);

  void FillPage(const XpsBrush& fill, const XpsBrush* opacity_mask = nullptr);
  void FillBox(const Rect& box, const XpsBrush& fill);
  // Invisible. Every item is taken as upright.
  void AddGlyphs(const TextLayerItem& item);
  String Finish() const;

 private:
  void AddPath(Point first, Point last, const String& brushes);

  int dpi_;
  double row_height_;
  Point size_;
  String content_;
};

}  // namespace yelm
