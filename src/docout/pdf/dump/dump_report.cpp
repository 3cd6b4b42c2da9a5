/*
 * Turns a parsed DumpDocument into a plain text report, from the document's own data down to its
 * pages, their images and the object table. The remaining functions serve the use of the images
 * found: they add up stream lengths, recognise a filter, wrap fax data as a TIFF file and fit a
 * page into a frame. They share no state, and apart from writing the report to a path they only
 * compute results.
 */
#include "docout/pdf/dump/pdf_dump.h"
#include "docout/pdf/pdf_text_layer.h"
#include "imagefiles/tags/ifd.h"

namespace yelm {
namespace {

// One character comes out for each byte, which keeps the columns of the hint table aligned.
char Printable(char c) { return c >= ' ' && c <= '~' ? c : '.'; }

String FormatLinearization(const PdfValue& dictionary, ByteSpan hints) {
  constexpr size_t kBytesPerRow = 16;
  if (!dictionary) return "Is Linearized = FALSE\n";
  String text = "Is Linearized = TRUE";
  // The braces give %ld the type it expects, and do not compile where the conversion would narrow.
  for (const char* key : {"/L", "/O", "/E", "/T", "/N"}) text += Format(" %s %ld", key, long{dictionary[key].number});
  text += Format(" /H [ %ld %ld ]\n\tHint Table:\n", long{dictionary["/H"].At(0).number},
                 long{dictionary["/H"].At(1).number});
  for (size_t done = 0; done < hints.size(); done += kBytesPerRow) {
    String digits;
    String characters;
    for (const uint8_t byte : hints.subspan(done, std::min(kBytesPerRow, hints.size() - done))) {
      digits += Format("%02x ", byte);
      characters += Printable(static_cast<char>(byte));
    }
    // A full row is 16 bytes of three characters, hence the width of 48. A shorter last row is
    // padded, so its characters still line up.
    text += Format("\t%-48s %s\n", digits.c_str(), characters.c_str());
  }
  return text;
}

String FormatImage(const DumpImage& image) {
  const std::array<double, 6>& matrix = image.matrix;
  // An image 1700 pixels wide on 612 points has 1700 * 72 / 612 = 200 dpi. A zero scale, as in a
  // quarter turn, reports 0 instead of dividing by it.
  const auto dpi = [](int64_t pixels, double points) { return points != 0 ? pixels * kPointsPerInch / points : 0; };
  return Format(
      "\t\t%s: Object %d, %ld x %ld, %ld bits, %s, %s, %ld bytes at %ld, Scale %.3f x %.3f, Offset %.3f %.3f, "
      "%.0f x %.0f dpi\n",
      image.name.c_str(), image.object, long{image.width}, long{image.height}, long{image.bits_per_component},
      image.color_space.c_str(), image.filters.c_str(), long{image.stream_length}, long{image.data_offset}, matrix[0],
      matrix[3], matrix[4], matrix[5], dpi(image.width, matrix[0]), dpi(image.height, matrix[3]));
}

String FormatPage(const DumpPage& page) {
  const std::array<double, 4>& box = page.media_box;
  String text = Format("\tPage Object      = %d\n\tResources Object = %ld\n", page.object, long{page.resources});
  text +=
      Format("\tMedia Box        = [%7.3f %7.3f %7.3f %7.3f]\n\tAnnotations      = [", box[0], box[1], box[2], box[3]);
  for (const PdfValue& entry : page.annotations) text += Format("%3ld,%1d ", long{entry.number}, entry.generation);
  text += Format("]\n\tNum Images       = %d\n", Count(page.images));
  for (const DumpImage& image : page.images) text += FormatImage(image);
  text += Format(
      "\tContent Object   = %d\n\tLength Object    = %ld\n\tDeflated Length  = %ld\n\tInflated Length  = %d\n",
      page.content_object, long{page.content_length_object}, long{page.stored_content_length}, Count(page.content));
  for (const char c : AsText(page.content)) {
    // Read before anything is appended, since it decides on the indent. It also folds runs of line
    // breaks into one, so CR LF does not leave a blank line.
    const bool line_start = text.back() == '\n';
    if (c != '\n' && c != '\r') {
      text.append(line_start ? "\t\t" : "") += Printable(c);
    } else if (!line_start) {
      text += '\n';
    }
  }
  // Content without a final line break gets one, so that the next page starts on its own line.
  return text.back() == '\n' ? text : text + '\n';
}

}  // namespace

String FormatPdfDumpReport(const DumpDocument& document) {
  String text = Format("PDF Type  = %s\n%s", document.version.c_str(), document.is_pdf_a ? "File is PDF/A-1\n\n" : "");
  text += FormatLinearization(document.linearization, document.hints);
  text += Format("Root Object  = %d\nPages Object = %d\nNum Pages    = %d\n", document.catalog, document.page_tree,
                 Count(document.pages));
  for (int i = 0; i < Count(document.pages); ++i) text += Format("Page %3d:\n", i + 1) + FormatPage(document.pages[i]);
  text += "\n\n\nObjects:\n";
  // Object 0 heads the free list in a PDF and is no real object.
  for (int number = 1; number < Count(document.objects); ++number) {
    const DumpObjectEntry& object = document.objects[number];
    text.append(Format("\t%4d %9ld - ", number, long{object.entry.offset})).append(ReportWord(object.kind)) += '\n';
  }
  return text;
}

Status WritePdfDumpReport(const DumpDocument& document, const char* path) {
  return WriteWholeFile(path, AsBytes(FormatPdfDumpReport(document)));
}

int64_t SumDumpImageLengths(std::span<const DumpImage> images, DumpImageSelection selection) {
  int64_t sum = 0;
  for (const DumpImage& image : images) {
    // Each image falls on exactly one side of the text, so the two partial sums add up to kAll.
    const auto side = image.after_text ? DumpImageSelection::kAfterText : DumpImageSelection::kBeforeText;
    if (selection == DumpImageSelection::kAll || selection == side) sum += image.stream_length;
  }
  return sum;
}

// Filter names are joined by "+", so adding one at the end lets the last name match too, while a
// longer name that merely begins the same does not.
bool HasJbig2Filter(const DumpImage& image) { return Contains(image.filters + '+', "/JBIG2Decode+"); }

// Builds a file of one strip: header, directory, filler up to kDataOffset, then the data
// unchanged.
Bytes WrapCcittAsTiff(ByteSpan data, Size size) {
  using enum FieldType;
  constexpr ByteOrder kOrder = ByteOrder::kLittleEndian;
  constexpr int kDataOffset = 208;
  // TIFF wants directory entries in rising order of tag, so a new row belongs at its sorted place.
  const struct {
    uint16_t tag;
    FieldType type;
    int value;
  } fields[] = {{254, kLong, 0},                                                         // a full page
                {256, kLong, size.width},  {257, kLong, size.height}, {258, kShort, 1},  // bits per sample
                {259, kShort, 4},                                                        // Group 4
                {262, kShort, 0},                                                        // white is zero
                {266, kShort, 1},                                                        // highest bit first
                {273, kLong, kDataOffset}, {274, kShort, 1},                             // upright
                {277, kShort, 1},                                                        // samples per pixel
                {278, kLong, size.height},                                               // rows per strip
                {279, kLong, Count(data)}, {284, kShort, 1},                             // one plane
                {293, kLong, 0},                                                         // no uncompressed runs
                {296, kShort, 1}};                                                       // no resolution
  IfdBlock directory(kOrder);
  for (const auto& [tag, type, value] : fields) {
    // The value is written in the width of its type, two bytes for kShort and four for kLong.
    directory.Add(tag, type, FieldWriter(kOrder).Number(value, BytesPerValue(type)).bytes());
  }
  FieldWriter file(kOrder);
  // "II" announces little-endian order, and "*" with the zero byte is the number 42 in that order.
  // The directory follows the header directly.
  file.Append(AsBytes("II*")).U8(0).U32(kTiffHeaderBytes).Append(directory.PlacedAt(kTiffHeaderBytes));
  // The 8 header bytes and a directory of 2 + 15 * 12 + 4 = 186 bytes make 194, which leaves 14 to
  // fill. One more field still fits; for two, kDataOffset has to grow or the subtraction goes
  // below zero.
  return file.Append(Bytes(kDataOffset - file.bytes().size())).Append(data).bytes();
}

Point FitPageSize(Point size) {
  constexpr Point kFrame{615, 800};
  // The side that is larger relative to the frame sets the scale: 1230 x 800 gives 2 against 1, so
  // the result is 615 x 400. Smaller pages are enlarged in the same way.
  if (size.x / kFrame.x > size.y / kFrame.y) return {kFrame.x, size.y * kFrame.x / size.x};
  return {size.x * kFrame.y / size.y, kFrame.y};
}

}  // namespace yelm
