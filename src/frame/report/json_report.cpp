// Callers scan this report by its labels, so its white space and number formats are part of the interface.
#include "core/arithmetic.h"
#include "frame/report/health_findings.h"
#include "frame/report/json_lists.h"
#include "frame/report/report.h"
#include "frame/report/report_text.h"

namespace yelm {
namespace {

const char* JsonBool(bool value) { return value ? "true" : "false"; }

// Brings its own trailing comma, because WriteFace puts none before a front side.
void WriteJsonMergeNote(ReportText& out) {
  out << "\"Merge\":\n\t{\n"
      << "\t\"Sides merged into a combined image\": "
      << "\"Metadata coordinates for both sides refer to this combined image\"\n"
      << "\t},\n";
}

// Ends without a comma or line break; WriteFace writes the separator before each member.
void WriteJsonImageAttributes(ReportText& out, const char* role, const ImageAttributes& image) {
  out << Format(
      "\t\"%s Image Attributes\":\n\t\t{\n\t\t\"Width\":%d,\n\t\t\"Height\":%d,\n\t\t\"Channels\":%d,\n"
      "\t\t\"BitDepth\":%d,\n\t\t\"xDPI\":%d,\n\t\t\"yDPI\":%d\n\t\t}",
      role, image.size.width, image.size.height, image.channels, image.bits, image.resolution.x, image.resolution.y);
}

// Called only when a rectification was attempted. Every line starts with the comma that ends the
// member before it, so something must already stand in the object.
void WriteRectification(ReportText& out, const FaceReport& face) {
  const PageDetectResults& page = face.detection;
  // The label changes along with the value: a text under the plain label, or a number under the
  // one that ends in "in degrees". A caller has to look for both.
  if (face.deviation_unknown()) {
    out << ",\n\t\t\t\"Max Deviation from 90\": \"Could not be determined\"";
  } else {
    out << Format(",\n\t\t\t\"Max Deviation from 90 in degrees\": %5.3f", page.rect_dev_90_error);
  }
  if (page.rect_dev_corrected) out << ",\n\t\t\t\"Rectangularized\": true";
  // The lines below say why a page was left as it is, so they are skipped once a deviation was
  // detected.
  if (page.rect_dev_detected) return;
  out << (face.rectification_failed() ? ",\n\t\t\t\"Rectangularization Failed\": true"
                                      : ",\n\t\t\t\"Max Deviation from 90 too small to Rectangularize\": true");
}

// The corners are always written and start without a comma. The optional members after them each
// bring a leading one, so any of them can be left out.
void WriteTetragon(ReportText& out, const Report& report, const FaceReport& face) {
  const PageDetectResults& page = face.detection;
  const auto describe = [](const char* name, double x, double y) {
    return Format(R"("%sx": %10.4f, "%sy": %10.4f)", name, x, name, y);
  };
  // Here the separator is handed to ListCorners, so the last corner is not followed by a comma as
  // it is in the lists of results.
  out << "\t\t\"Tetragon\":\n\t\t\t{\n"
      << "\t\t\t\"Corners\":\n\t\t\t\t{\n"
      << "\t\t\t\t" << ListCorners(page.crop, ", ", describe) << "\n\t\t\t\t}";
  if (report.blur_checked) {
    out << Format(",\n\t\t\t\"Blur score\": %3d,\n\t\t\t\"Blur spread\": %3d,\n\t\t\t\"Blurry\": %s",
                  page.image_blur_score, page.image_blur_spread, JsonBool(page.image_blurry));
  }
  if (report.illumination_checked) {
    out << Format(",\n\t\t\t\"Oversaturated\": %s,\n\t\t\t\"Undersaturated\": %s", JsonBool(page.image_oversaturated),
                  JsonBool(page.image_undersaturated));
  }
  if (page.rect_dev_attempted) WriteRectification(out, face);
  out << "\n\t\t\t}";
}

void WritePreview(ReportText& out, const FaceReport& face) {
  // Padded to one width so that the coefficients of the four sides line up.
  constexpr PerSide<const char*> kHeads{"\"Left\":  ", "\"Right\": ", "\"Top\":   ", "\"Bottom\":"};
  out << ",\n\t\t\"Preview\":\n\t\t\t{\n"
      << Format("\t\t\t\"Skew Angle\": %4.1f,\n", face.detection.deskew.PageAngle)
      << Format("\t\t\t\"Document Aspect Ratio\": %5.2f,\n", Printable(face.aspect_ratio()));
  // Written only when true; its absence means that page and frame agree or that one of them is
  // square.
  if (face.misaligned()) out << "\t\t\t\"Document aspect ratio misaligned with image frame\" : true,\n";
  out << "\t\t\t\"Tetragon Sides\":\n\t\t\t\t{\n";
  for (const Side side : kSides) {
    const SideEquation& curve = face.detection.sides[side];
    // "d" is c_crop, the second constant of the side. The comma is left out for the bottom, which
    // therefore has to come last in kSides.
    out << Format("\t\t\t\t%s { \"a\": %16.8f, \"b\": %16.8f, \"c\": %16.8f, \"d\": %16.8f }%s\n", kHeads[side],
                  curve.a, curve.b, curve.c, curve.c_crop, side != Side::kBottom ? "," : "");
  }
  out << "\t\t\t\t}\n\t\t\t}";
}

void WriteConfidence(ReportText& out, const RotatedRect& deskew) {
  const PerSide<int>& crop = deskew.side_crop_confidence;
  out << ",\n\t\t\"Confidence\":\n\t\t\t{\n"
      << Format(
             "\t\t\t\"Overall\": %4d, \"Crop_Conf\": { \"Left\": %4d, \"Right\": %4d, \"Top\": %4d, \"Bottom\": %4d "
             "}\n",
             deskew.Confidence, crop.left, crop.right, crop.top, crop.bottom)
      << "\t\t\t}";
}

// The tetragon must come first: it is the only part here that does not begin with a comma.
void WriteJsonPageDetection(ReportText& out, const Report& report, const FaceReport& face) {
  out << "\t\"Page Detection\":\n\t\t{\n";
  WriteTetragon(out, report, face);
  if (report.preview) WritePreview(out, face);
  if (report.verbose) WriteConfidence(out, face.detection.deskew);
  out << "\n\t\t}";
}

// The labels differ from the field names: "Angle" is the angle spread, "Dist" the largest line
// distance and "Spread" the spread of the stretch.
void WriteHealthScores(ReportText& out, const HealthResults& health) {
  out << Format(
      "\t\t\t\"Scores\":\n\t\t\t\t{\n\t\t\t\t\"Rollers\":\n\t\t\t\t\t{\n\t\t\t\t\t\"Score\": %3d,\n"
      "\t\t\t\t\t\"Angle\": %6.2f,\n\t\t\t\t\t\"Dist\": %6.2f,\n\t\t\t\t\t\"Spread\": %6.2f,\n"
      "\t\t\t\t\t\"Vert Stretch\": %6.2f\n\t\t\t\t\t},\n"
      "\t\t\t\t\"Uniformity\": %3d,\n\t\t\t\t\"Clarity\": %3d\n\t\t\t\t}\n",
      health.Rollers, Printable(health.RollersAngleSpread), Printable(health.RollersMaxLineDist),
      Printable(health.RollersStretchSpread), Printable(health.RollersVertStretch), health.Uniformity, health.Clarity);
}

// An analysis that did not run takes precedence, both in this heading and in HealthFindings. A
// status with none of the bits known there gives an object without entries.
void WriteHealthFindings(ReportText& out, const HealthResults& health, int dpi) {
  out << Format("\t\t\t\"%s\":\n\t\t\t\t{\n", health.AnalysisStatus != 0 ? "No Analysis" : "Data INVALID");
  const char* separator = "";
  for (const String& finding : HealthFindings(health, dpi)) {
    // The exchange returns the old separator and leaves the comma for the next round: two findings
    // are preceded by "" and then ",\n".
    out << std::exchange(separator, ",\n") << Format("\t\t\t\t\"%s\": true", finding.c_str());
  }
  out << "\n\t\t\t\t}\n";
}

void WriteJsonHealth(ReportText& out, const HealthResults& health, int dpi) {
  out << "\t\"Health Analysis\":\n\t\t{\n"
      << "\t\t\"Health Target\":\n\t\t\t{\n"
      << (health.FoundHealthTarget ? "\t\t\t\"Found\": true,\n" : "\t\t\t\"Found\": false\n");
  // Either status being non-zero replaces the scores by the reasons, so a caller never gets both.
  if (health.AnalysisStatus != 0 || health.DataValidStatus != 0) {
    WriteHealthFindings(out, health, dpi);
  } else if (health.FoundHealthTarget) {
    WriteHealthScores(out, health);
  }
  out << "\t\t\t}\n\t\t}";
}

// `turns` counts quarter turns, so 3 is written as 270.
void WriteJsonOrientation(ReportText& out, int turns) {
  out << "\t\"Auto Orientation\":\n\t\t{\n"
      << "\t\t\"Auto Orientation has been done\": true,\n"
      << Format("\t\t\"Image rotated counterclockwise by angle\": %d\n\t\t}", MulDiv(turns, 90, 1));
}

// The length is that of the log before escaping: a line feed counts as one character but is
// written as two.
void WriteJsonTimer(ReportText& out, const String& log) {
  out << "\t\"Timer\":\n\t\t{\n"
      << Format("\t\t\"Timer Data Length\": %d,\n", Count(log))
      << Format("\t\t\"Timer Data\": \"%s\"\n\t\t}", EscapeJsonText(log).c_str());
}

void WriteFace(ReportText& out, const Report& report, const FaceReport& face) {
  const char* separator = "";
  // Writes the separator that is due and hands back the stream, so it must be called exactly once
  // for each member and only when that member is really written. The first call writes nothing.
  const auto member = [&]() -> ReportText& { return out << std::exchange(separator, ",\n"); };
  const MetadataSections& sections = report.sections;

  // The back brings the comma that separates the sides, so a front has to be written before it.
  out << (face.face == Face::kFront ? "\"Front Side\":\n\t{\n" : ",\n\"Back Side\":\n\t{\n");
  if (face.images.input_from_record) WriteJsonImageAttributes(member(), "Input", face.images.input);
  if (face.images.output_record) WriteJsonImageAttributes(member(), "Output", *face.images.output_record);
  WriteJsonPageDetection(member(), report, face);
  if (face.health) WriteJsonHealth(member(), *face.health, face.images.input.resolution.x);
  if (face.blank) member() << "\t\"Blank Page\":\n\t\t{\n\t\t\"Page is Blank\": true\n\t\t}";
  // Tests whether a number of turns is there and not whether it differs from 0, so an orientation
  // that left the image as it was is reported with angle 0.
  if (face.orientation_turns) WriteJsonOrientation(member(), *face.orientation_turns);
  if (sections.barcodes) WriteJsonBarcodes(member(), face.barcodes);
  // Any one of the three text sections brings in the whole list; the lines are not sorted out by
  // type.
  if (sections.machine_print || sections.hand_print || sections.micr) WriteJsonTextLines(member(), face.text_lines);
  if (sections.graphic_lines) WriteJsonGraphicLines(member(), face.graphic_lines);
  if (face.timing) WriteJsonTimer(member(), *face.timing);
  out << "\n\t}";
}

}  // namespace

// None of the writers checks whether its output went in. The stream is asked once, at the end, so
// its status must be returned.
Status WriteJsonMetadata(const Report& report, std::span<char> buffer) {
  ReportText out(buffer);
  out << "{\n";
  if (report.merged) WriteJsonMergeNote(out);
  for (const FaceReport& face : report.faces) WriteFace(out, report, face);
  out << "\n}\n";
  return out.status();
}

}  // namespace yelm
