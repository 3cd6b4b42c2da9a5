/*
 * Builds the XML parts of an XPS package as strings: the fixed parts, the list of pages, and the
 * relationships and markup of a page. XpsPageMarkup gathers paths and glyphs in content_ in the
 * order of the calls, and Finish wraps them into a page. Its coordinates are horizontal pixels,
 * with y scaled by row_height_ so that both axes share one unit.
 */
#include "docout/xps/xps_markup.h"

#include "core/text.h"

namespace yelm {
namespace {

constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";
constexpr const char* kXpsNamespace = "http://schemas.microsoft.com/xps/2005/06";
constexpr const char* kPackageNamespace = "http://schemas.openxmlformats.org/package/2006";
constexpr double kUnitsPerInch = 96;

constexpr std::pair<const char*, const char*> kContentTypes[] = {
    {"rels", "application/vnd.openxmlformats-package.relationships+xml"},
    {"xml", "application/xml"},
    {"fdseq", "application/vnd.ms-package.xps-fixeddocumentsequence+xml"},
    {"fpage", "application/vnd.ms-package.xps-fixedpage+xml"},
    {"fdoc", "application/vnd.ms-package.xps-fixeddocument+xml"},
    {"ttf", "application/vnd.ms-opentype"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"png", "image/png"},
    {"tif", "image/tiff"},
    {"tiff", "image/tiff"},
    {"odttf", "application/vnd.ms-package.obfuscated-opentype"}};

String PackageXml(const char* element, const char* vocabulary, const String& content) {
  return Format("%s<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n<%s xmlns=\"%s/%s\">\n%s</%s>",
                kByteOrderMark, element, kPackageNamespace, vocabulary, content.c_str(), element);
}

String XpsXml(const char* element, const String& content) {
  return Format("%s<%s xmlns=\"%s\">\n%s</%s>", kByteOrderMark, element, kXpsNamespace, content.c_str(), element);
}

String Relationships(const String& lines) { return PackageXml("Relationships", "relationships", lines); }

String Relationship(const char* type, const String& target, const String& id) {
  // The prefix is needed because an XML id may not begin with a digit.
  return Format("<Relationship Type=\"%s/%s\" Target=\"%s\" Id=\"rZrv%s\" />\n", kXpsNamespace, type, target.c_str(),
                id.c_str());
}

String RequiredResource(std::string_view part, const String& id) {
  // Pages lie in Documents/1/Pages, three folders below the root of the package.
  return Relationship("required-resource", "../../../" + String(part), id);
}

String ImageBrush(const char* property, const XpsBrush& brush, Point corner, Point size) {
  // 600 pixels at 300 dpi are 192 units. A resolution below 1 counts as 1, which avoids a division
  // by zero.
  const auto units = [](int pixels, int dpi) { return pixels * kUnitsPerInch / std::max(dpi, 1); };
  // The viewbox is the whole image in its own units and the viewport its place on the page, so the
  // image is stretched to fit.
  return Format(
      "<Path.%s>\n<ImageBrush ImageSource=\"/%s\"\nTileMode=\"None\"\nViewbox=\"0,0,%f,%f\"\n"
      "ViewboxUnits=\"Absolute\"\nViewport=\"%f,%f,%f,%f\"\nViewportUnits=\"Absolute\"/>\n</Path.%s>\n",
      property, brush.part.c_str(), units(brush.size.width, brush.resolution.x),
      units(brush.size.height, brush.resolution.y), corner.x, corner.y, size.x, size.y, property);
}

// Bytes are taken as Latin-1. A leading brace would start a markup extension.
String GlyphString(std::string_view text) {
  String escaped = text.starts_with('{') ? "{}" : "";
  for (const uint8_t code : AsBytes(text)) {
    const char c = code < ' ' ? ' ' : static_cast<char>(code);
    // Byte 0xE9 is written as character reference 233 and an ampersand as 38. One byte stays one
    // character, which matters to AddGlyphs, as it counts bytes to space the text.
    escaped += code > '~' || Contains("<>&\"", c) ? Format("&#%d;", code) : String(1, c);
  }
  return escaped;
}

}  // namespace

std::array<XpsTextPart, 4> PackageParts() {
  String types;
  for (const auto& [extension, type] : kContentTypes) {
    types += Format("<Default Extension=\"%s\" ContentType=\"%s\" />\n", extension, type);
  }
  const String document = "<DocumentReference Source=\"/" + String(kFixedDocumentPart) + "\"/>\r\n";
  // A reader starts at _rels/.rels, which leads to the sequence, and that to the fixed document.
  return {{{"FixedDocSeq.fdseq", XpsXml("FixedDocumentSequence", document) + '\n'},
           {"[Content_Types].xml", PackageXml("Types", "content-types", types)},
           {"_rels/.rels", Relationships(Relationship("fixedrepresentation", "FixedDocSeq.fdseq", "1"))},
           {"Documents/1/_rels/FixedDoc.fdoc.rels", Relationships("")}}};
}

String FixedDocumentMarkup(int page_count) {
  String pages;
  for (int page = 1; page <= page_count; ++page) {
    // CountListedPages looks for this exact spelling, so the two must change together.
    pages += Format("<PageContent Source=\"Pages/%d.fpage\">\n</PageContent>\n", page);
  }
  return XpsXml("FixedDocument", pages);
}

std::optional<int> CountListedPages(std::string_view markup) {
  constexpr std::string_view kElement = "<PageContent";
  int count = 0;
  for (size_t at = markup.find(kElement); at != markup.npos; at = markup.find(kElement, at + 1)) {
    // The count goes up with each element found, and the element must name that page: a list of
    // pages 1 and 3 gives nullopt at the second.
    if (!markup.substr(at + kElement.size()).starts_with(Format(" Source=\"Pages/%d.fpage\"", ++count))) {
      return std::nullopt;
    }
  }
  return count > 0 ? std::optional(count) : std::nullopt;
}

String PageRelationships(std::span<const String> image_parts, bool with_font) {
  String lines = with_font ? RequiredResource(kXpsFontPart, "Fnt01") : "";
  // Images get ids ending in 00, 01 and so on, which cannot meet the font's Fnt01.
  for (int i = 0; i < Count(image_parts); ++i) lines += RequiredResource(image_parts[i], Format("%02d", i));
  return Relationships(lines);
}

// At 200 by 100 dpi row_height_ is 2, and 1000 rows measure 2000. The class must declare
// row_height_ before size_, which is computed from it, and resolution.y must not be 0.
XpsPageMarkup::XpsPageMarkup(Size size, Resolution resolution)
    : dpi_(resolution.x),
      row_height_(static_cast<double>(resolution.x) / resolution.y),
      size_{static_cast<double>(size.width), size.height * row_height_} {}

void XpsPageMarkup::AddPath(Point first, Point last, const String& brushes) {
  content_ += Format("<Path Data=\"M %f,%f L %f,%f L %f,%f L %f,%f Z\">\n%s</Path>\n", first.x, first.y, first.x,
                     last.y, last.x, last.y, last.x, first.y, brushes.c_str());
}

void XpsPageMarkup::FillPage(const XpsBrush& fill, const XpsBrush* opacity_mask) {
  const String mask = opacity_mask != nullptr ? ImageBrush("OpacityMask", *opacity_mask, {}, size_) : "";
  AddPath({}, size_, mask + ImageBrush("Fill", fill, {}, size_));
}

void XpsPageMarkup::FillBox(const Rect& box, const XpsBrush& fill) {
  // Serves for sizes as well as places, since it scales without an offset.
  const auto on_page = [&](int x, int y) { return Point{static_cast<double>(x), y * row_height_}; };
  const Point corner = on_page(box.left, box.top);
  AddPath(corner, on_page(box.right, box.bottom), ImageBrush("Fill", fill, corner, on_page(box.width(), box.height())));
}

void XpsPageMarkup::AddGlyphs(const TextLayerItem& item) {
  constexpr double kEmSize = 10;
  constexpr double kAdvance = 5.95;
  if (item.text.empty()) return;
  const double left = item.box.left;
  const double baseline = item.baseline;
  // "Hello" between left 100 and right 337 has 238 / 4 = 59.5 for each step, so the stretch is 10.
  // A single character counts as one step.
  const double stretch = (item.box.right - left + 1) / std::max(Count(item.text) - 1, 1) / kAdvance;
  const double height = (baseline - item.box.top + 1) * dpi_ / kUnitsPerInch / kEmSize;
  // The glyphs start at the origin and the matrix moves them, so the offsets are not stretched.
  // The alpha of 00 in the fill makes the text invisible.
  content_ += Format(
      "<Glyphs UnicodeString=\"%s\" OriginX=\"0\" OriginY=\"0\" RenderTransform=\"%f,0,0,%f,%f,%f\" Fill=\"#000000FF\" "
      "FontUri=\"/%s\" FontRenderingEmSize=\"%f\">\n</Glyphs>\n",
      GlyphString(item.text).c_str(), stretch, height, left, baseline * row_height_, String(kXpsFontPart).c_str(),
      kEmSize);
}

String XpsPageMarkup::Finish() const {
  // Content goes in as collected, so later calls paint over earlier ones. Nothing is used up, and
  // a second call gives the same text.
  return Format(
      "%s<FixedPage xmlns=\"%s\"\nWidth=\"%f\" Height=\"%f\" xml:lang=\"en-US\">\n<Canvas>\n<Canvas.RenderTransform>\n"
      "<MatrixTransform Matrix=\"1.000000,0,0,1.000000,0,0\"/>\n</Canvas.RenderTransform>\n%s</Canvas>\n</FixedPage>\n",
      kByteOrderMark, kXpsNamespace, size_.x, size_.y, content_.c_str());
}

}  // namespace yelm
