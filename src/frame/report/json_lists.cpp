/*
 * Writes the barcodes, text lines and graphic lines of a side as members of a JSON object. One
 * template lays out every list, with its count, numbering and commas, and calls a writer for the
 * single item. The template opens each item's object and the item writer closes it, so the two
 * must be changed together. Recognized text passes through the escaper, while the lengths beside
 * it count the text before escaping.
 */
#include "frame/report/json_lists.h"

#include "core/arithmetic.h"
#include "frame/report/barcode_names.h"
#include "networks/network_tables.h"

namespace yelm {
namespace {

// Every corner ends in a comma, so another member has to follow the corners.
String JsonCorners(const Tetragon& corners) {
  return ListCorners(corners, "", [](const char* name, double x, double y) {
    return Format("\"%sx\": %4.0f, \"%sy\": %4.0f, ", name, x, name, y);
  });
}

// For barcodes: RoundToInt decides the halves here, whereas JsonCorners leaves them to printf.
String JsonRoundedCorners(const Tetragon& corners) {
  return ListCorners(corners, "", [](const char* name, double x, double y) {
    return Format("\"%sx\": %4d, \"%sy\": %4d, ", name, RoundToInt(x), name, RoundToInt(y));
  });
}

// Nothing is written after the closing brace, neither comma nor line break, because the caller
// puts the separator before the next member. An empty list still gets its count and an empty
// array.
template <typename Item>
void WriteList(ReportText& out, const char* title, const char* name, const Vector<Item>& items, auto write_item) {
  out << Format("\t\"%s\":\n\t\t{\n", title);
  if (items.empty()) {
    out << Format("\t\t\"Num\": 0,\n\t\t\"%s\": []\n\t\t}", name);
    return;
  }
  out << Format("\t\t\"Num\": %d,\n\t\t\"%s\":\n\t\t\t[\n", Count(items), name);
  for (int index = 0; index < Count(items); ++index) {
    out << Format("\t\t\t{ \"Index\": %4d, ", index);
    write_item(out, items[index]);
    out << (index + 1 < Count(items) ? ",\n" : "\n");
  }
  out << "\t\t\t]\n\t\t}";
}

void WriteBarcode(ReportText& out, const BarcodeRecord& barcode) {
  // A type without a row gives 0, which SymbologyName turns into its text for unknown codes.
  const int number = SymbologyNumberFromTypeIndex(barcode.type);
  const BarcodeValue value = EncodeBarcodeValue(barcode.text);
  out << Format(R"("Type Index": %d, "Type": "%s%s", )", number, SymbologyName(number), barcode.external ? "_EXT" : "")
      << JsonRoundedCorners(barcode.corners)
      << Format(R"("Direction of Read": %1d, )", ConvertFlagToOrientationCode(barcode.orientation))
      << Format(R"("Format": "%s", "Data Length": %4d, "Data": "%s" })",
                value.format == BarcodeValueFormat::kBase64 ? "Base_64" : "Plain_ASCII", Count(value.text),
                EscapeJsonText(value.text).c_str());
}

// Ends with the brace that closes the text line's object, so the words must be its last member.
void WriteWords(ReportText& out, const TextLineRecord& line) {
  out << Format("\n\t\t\t  \"Num Words\": %d,\n\t\t\t  \"Words\":\n\t\t\t\t[\n", Count(line.Words));
  for (const TextWord& word : line.Words) {
    const std::string_view text = line.TextOf(word);
    // The last word is recognized by its address, which works only because the loop takes the
    // words by reference.
    out << "\t\t\t\t{ " << JsonCorners(word.Box)
        << Format(R"("Length": %4d, "Word": "%s" })", Count(text), EscapeJsonText(text).c_str())
        << (&word != &line.Words.back() ? ",\n" : "\n");
  }
  out << "\t\t\t\t]\n\t\t\t}";
}

void WriteTextLine(ReportText& out, const TextLineRecord& line) {
  // An index outside the name table is reported as an empty name instead of being used to read the
  // table.
  const bool is_named = line.NetworkIndex >= 0 && line.NetworkIndex < Count(NetworkNameTable);
  const String network(is_named ? NetworkNameTable[line.NetworkIndex] : "");
  out << Format(R"("Type": "%s", "Inverted": %d, )", String(TextLineTypeName(line.Type)).c_str(), line.Inverted ? 1 : 0)
      << JsonCorners(line.Corners) << Format(R"("Label": "%s", )", EscapeJsonText(line.Label).c_str())
      << Format(R"("OCR_System": "%s", "OCR_Template": "%s", )", network.c_str(),
                EscapeJsonText(line.FieldTemplate).c_str())
      << Format(R"("OCR Length": %4d, "OCR Data": "%s",)", Count(line.Text), EscapeJsonText(line.Text).c_str());
  WriteWords(out, line);
}

void WriteGraphicLine(ReportText& out, const GraphicLine& line) {
  out << JsonCorners(line.corners) << Format(R"("Thickness": %3d })", line.thickness);
}

}  // namespace

void WriteJsonBarcodes(ReportText& out, const BarcodeResults& barcodes) {
  WriteList(out, "Barcodes", "Barcode", barcodes, WriteBarcode);
}

void WriteJsonTextLines(ReportText& out, const Vector<TextLineRecord>& lines) {
  WriteList(out, "Text Lines", "Lines", lines, WriteTextLine);
}

void WriteJsonGraphicLines(ReportText& out, const Vector<GraphicLine>& lines) {
  WriteList(out, "Graphic Lines", "Lines", lines, WriteGraphicLine);
}

String EscapeJsonText(std::string_view text) {
  // The two strings run in parallel: a line feed is found at position 4 of the first and position
  // 4 of the second is 'n', which gives \n.
  constexpr std::string_view kEscaped = "\"\\/\t\n\r";
  constexpr std::string_view kEscapes = "\"\\/tnr";
  String escaped;
  for (const char c : text) {
    if (const size_t kind = kEscaped.find(c); kind != kEscaped.npos) {
      escaped += {'\\', kEscapes[kind]};
    } else if (c >= ' ' && c <= '~') {
      escaped += c;
    } else {
      // Without the cast, the byte 0xE9 would be negative where char is signed and print as
      // ffffffe9 instead of 00e9.
      escaped += Format("\\u%04x", static_cast<uint8_t>(c));
    }
  }
  return escaped;
}

}  // namespace yelm
