// Callers scan these layouts by their labels, so their white space and number formats are part of the interface.
#include "core/arithmetic.h"
#include "frame/report/barcode_names.h"
#include "frame/report/health_findings.h"
#include "frame/report/report.h"
#include "frame/report/report_formats.h"
#include "frame/report/report_text.h"

namespace yelm {
namespace {

int SideNumber(const FaceReport& face) { return face.face == Face::kFront ? 1 : 2; }
const char* SideName(const FaceReport& face) { return face.face == Face::kFront ? "Front" : "Back"; }

// A number that fills its field gets a blank in front, or it would run into the one before.
String Apart(const String& field) { return field.starts_with(' ') ? field : ' ' + field; }

String TextCorners(const Tetragon& corners) {
  return ListCorners(corners, "  ",
                     [](const char* name, double x, double y) { return Format("%s: %4.0f %4.0f", name, x, y); });
}

// CopyOutlineFromReport finds these corners by "TL: x, y" and its like and reads the two numbers
// behind, so label and numbers must stay together.
void WriteCorners(ReportText& out, const FaceReport& face) {
  out << Format("\nSide %d tetragon corners:\n", SideNumber(face));
  for (size_t i = 0; i < kCorners.size(); ++i) {
    const Point corner = face.detection.crop.*kCorners[i];
    // At 12345.5 the second number is "12345.5000;", which fills its ten places with no blank, so
    // Apart adds one; the first has a fixed blank in its format.
    out << Format("%s: x, y %10.4f", kCornerNames[i], corner.x) << Apart(Format("%10.4f;", corner.y))
        << (i % 2 == 0 ? "       " : "\n");
  }
}

// The head begins with a newline, so each finding starts its own line. Scores appear whenever blur
// was checked, BLURRY only on a positive verdict.
void WriteImageChecks(ReportText& out, const Report& report, const FaceReport& face) {
  const PageDetectResults& page = face.detection;
  const String head = Format("\nSide %d: ", SideNumber(face));
  if (report.blur_checked) {
    out << head + Format("Blur score = %3d", page.image_blur_score)
        << head + Format("Blur spread = %3d", page.image_blur_spread);
    if (page.image_blurry) out << head + "BLURRY";
  }
  if (report.illumination_checked && page.image_oversaturated) out << head + "OVERSATURATED";
  if (report.illumination_checked && page.image_undersaturated) out << head + "UNDERSATURATED";
}

void WriteRectification(ReportText& out, const Report& report, const FaceReport& face) {
  const PageDetectResults& page = face.detection;
  // Only the labelled layout says in words that the deviation is unknown; the others print the
  // number in any case.
  const bool in_words = face.deviation_unknown() && report.format == kLabelledFormat;
  out << Format("\nSide %d tetragon: max deviation from 90 ", SideNumber(face))
      << (in_words ? "could not be determined" : Format("= %5.3f degrees", page.rect_dev_90_error));
  if (page.rect_dev_corrected) out << ", rectangularized\n";
  if (page.rect_dev_detected) return;
  // With a threshold of 2 degrees, a deviation of 3.5 reads as failed and one of 1.2 as too small.
  out << (face.rectification_failed() ? ", rectangularization failed\n" : ", too small to rectangularize\n");
}

// The side equations are written only for a preview. Their heads start with the labels that
// CopyOutlineFromReport looks for and are padded to eight characters.
void WritePreview(ReportText& out, const FaceReport& face) {
  constexpr PerSide<const char*> kHeads{"Left:   ", "Right:  ", "Top:    ", "Bottom: "};
  const int number = SideNumber(face);
  out << Format("\nSide %d skew angle: %4.1f degrees", number, face.detection.deskew.PageAngle)
      << Format("\nSide %d aspect ratio = %6.3f", number, Printable(face.aspect_ratio()));
  if (face.misaligned()) out << Format("\nWarning: Side %d aspect ratio is misaligned with image frame", number);
  out << Format("\nSide %d tetragon sides:\n", number);
  for (const Side side : kSides) {
    const SideEquation& curve = face.detection.sides[side];
    out << kHeads[side];
    // Eight decimals and the point leave seven places in front: 1234567.5 fills all 16, and Apart
    // then adds a blank. The values carry no labels, so their order is what tells them apart.
    for (const double value : {curve.a, curve.b, curve.c, curve.c_crop}) out << Apart(Format("%16.8f", value));
    out << "\n";
  }
  out << "\n";
}

void WriteTextPageDetection(ReportText& out, const Report& report, const FaceReport& face) {
  WriteCorners(out, face);
  WriteImageChecks(out, report, face);
  if (face.detection.rect_dev_attempted) WriteRectification(out, report, face);
  if (report.preview) WritePreview(out, face);
  if (!report.verbose) return;
  const RotatedRect& deskew = face.detection.deskew;
  const PerSide<int>& crop = deskew.side_crop_confidence;
  out << Format("Side %d Conf: %4d  Crop_Conf: L =%4d,  R =%4d,  T =%4d,  B =%4d\n", SideNumber(face),
                deskew.Confidence, crop.left, crop.right, crop.top, crop.bottom);
}

// Scores are given only when both status fields are 0. When neither is 0, the analysis heading
// wins, and the findings are worded to follow on from its "because".
void WriteHealthVerdict(ReportText& out, const HealthResults& health, int dpi) {
  if (health.AnalysisStatus == 0 && health.DataValidStatus == 0) {
    out << Format(
        "SCORES:  Rollers %3d ( Angle %6.2f, Dist %6.2f, Spread %6.2f, Vert Stretch %6.2f )  Uniformity %3d  Clarity "
        "%3d",
        health.Rollers, Printable(health.RollersAngleSpread), Printable(health.RollersMaxLineDist),
        Printable(health.RollersStretchSpread), Printable(health.RollersVertStretch), health.Uniformity,
        health.Clarity);
    return;
  }
  const bool continues_sentence = health.AnalysisStatus != 0;
  out << (continues_sentence ? "WARNING: Analysis NOT performed because" : "WARNING: Data INVALID because:");
  for (String& finding : HealthFindings(health, dpi)) {
    // The second letter tells a word from an abbreviation: a finding that starts with "Image"
    // would go on as "image", while "DPI" would keep its capital.
    if (continues_sentence && IsLower(finding[1])) finding[0] = ToLower(finding[0]);
    out << "  " + finding;
  }
}

// A side is named only in a duplex report, by a head that depends on whether the target was found.
// Without a target the line ends at "not found", with no scores or warning.
void WriteTextHealth(ReportText& out, const FaceReport& face, const HealthResults& health, bool duplex) {
  constexpr PerFace<const char*> kFoundHeads{"Side 1: ", "Side 2:  "};
  constexpr PerFace<const char*> kMissingHeads{"Frontside: ", "Backside:  "};
  const char* head = (health.FoundHealthTarget ? kFoundHeads : kMissingHeads)[face.face];
  out << "\nHealth Analysis:\n"
      << Format("     %sHealth Target %s ", duplex ? head : "", health.FoundHealthTarget ? "found," : "not found");
  if (health.FoundHealthTarget) WriteHealthVerdict(out, health, face.images.input.resolution.x);
}

// Two tables share the row number n, which counts from 0: the first gives the corners, the second
// the type and data.
void WriteTextBarcodes(ReportText& out, const BarcodeResults& barcodes) {
  out << "Barcodes Begin (Format 1)\n"
      << Format("BarCodesFound,%d\n", Count(barcodes))
      << "BarCode,n,TopLeftX,Y,TopRightX,Y,BottomLeftX,Y,BottomRightX,Y\n";
  // ListCorners has already turned numbers that are not finite into 0, so the rounding never meets
  // one.
  const auto describe = [](const char* /*name*/, double x, double y) {
    return Format("%d,%d", RoundToInt(x), RoundToInt(y));
  };
  for (int i = 0; i < Count(barcodes); ++i) {
    out << Format("BarCode,%d,%s\n", i, ListCorners(barcodes[i].corners, ",", describe).c_str());
  }
  out << "BarCodeData,n,TypeNum,TypeName,DataFmtNum,DataSize,Data\n";
  for (int i = 0; i < Count(barcodes); ++i) {
    const int number = SymbologyNumberFromTypeIndex(barcodes[i].type);
    const BarcodeValue value = EncodeBarcodeValue(barcodes[i].text);
    // The size counts the encoded text that follows, not the raw barcode text. Data stands last in
    // the row, so commas inside it do not shift another field.
    out << Format("BarCodeData,%d,%d,%s,%d,%d,%s\n", i, number, SymbologyName(number), static_cast<int>(value.format),
                  Count(value.text), value.text.c_str());
  }
  out << "Barcodes End\n";
}

// Labels are padded to a common width, which takes a first pass for the longest. If that has 7
// characters, a label of 4 gets 7 - 4 + 1 = 4 blanks and the longest gets 1.
void WriteLabelledRows(ReportText& out, const Vector<TextLineRecord>& lines) {
  size_t longest = 0;
  for (const TextLineRecord& line : lines) longest = std::max(longest, line.Label.size());
  for (int i = 0; i < Count(lines); ++i) {
    const TextLineRecord& line = lines[i];
    out << Format("Text Line: %4d - Label: <%s> ", i, line.Label.c_str())
        << String(longest - line.Label.size() + 1, ' ')
        << " Type: " + String(TextLineTypeName(line.Type)) + "  " + TextCorners(line.Corners) + " "
        << (line.Text.empty() ? "\n" : Format(" <OCR>%s</OCR>\n", line.Text.c_str()));
  }
}

// The labelled format is not among the corner row formats, so lines are never listed twice. A
// format in neither group gets no rows, though WriteFace still writes the Start and End lines.
void WriteTextTextLines(ReportText& out, const Vector<TextLineRecord>& lines, std::string_view format) {
  if (format == kLabelledFormat) WriteLabelledRows(out, lines);
  if (std::ranges::count(kCornerRowFormats, format) == 0) return;
  for (int i = 0; i < Count(lines); ++i)
    out << Format("Text Line: %4d - %s\n", i, TextCorners(lines[i].Corners).c_str());
}

void WriteTextGraphicLines(ReportText& out, const Vector<GraphicLine>& lines) {
  for (int i = 0; i < Count(lines); ++i) {
    out << Format("Graphic Line: %4d - %s  Thickness: %3d\n", i, TextCorners(lines[i].corners).c_str(),
                  lines[i].thickness);
  }
}

void WriteFace(ReportText& out, const Report& report, const FaceReport& face) {
  // Wraps rows in Start and End lines that bear the side's name. The list is checked before each
  // call, so an empty one leaves no trace in the report.
  const auto block = [&](const char* title, auto write_rows) {
    out << Format("%s %s Start\n", SideName(face), title);
    write_rows();
    out << Format("%s %s End\n", SideName(face), title);
  };
  WriteTextPageDetection(out, report, face);
  if (face.health) WriteTextHealth(out, face, *face.health, report.faces.size() > 1);
  if (face.blank) out << Format("   %s side is blank\n", SideName(face));
  if (face.orientation_turns) out << " Auto Orientation Done\n";
  if (!face.barcodes.empty()) block("Barcodes", [&] { WriteTextBarcodes(out, face.barcodes); });
  if (!face.text_lines.empty()) block("Find Text", [&] { WriteTextTextLines(out, face.text_lines, report.format); });
  if (face.graphic_lines_enabled && !face.graphic_lines.empty()) {
    block("Find Graphic Lines", [&] { WriteTextGraphicLines(out, face.graphic_lines); });
  }
  if (face.timing) out << *face.timing;
}

}  // namespace

// The writers need not check for room: ReportText ignores everything after the first piece that
// does not fit, so its status at the end covers them all.
Status WriteTextMetadata(const Report& report, std::span<char> buffer) {
  ReportText out(buffer);
  out << "\nMetadata:\n";
  if (report.merged) {
    out << "Sides merged into a combined image\n"
        << "Metadata coordinates for both sides refer to this combined image\n";
  }
  for (const FaceReport& face : report.faces) WriteFace(out, report, face);
  return out.status();
}

}  // namespace yelm
