/*
 * Gathers the results that the processing stages left in the attribute store into one report, from
 * which the report is then written without going back to the store. Each face is loaded, its
 * rejected barcodes are dropped and its alternative text lines joined. Only then, if the settings
 * ask for it, are all positions moved back to the input image. That order spares the mapping what
 * would be thrown away, and lets it reach the boxes added on loading.
 */
#include "frame/report/report.h"

#include <cmath>
#include <numeric>

#include "core/module.h"
#include "frame/report/report_formats.h"
#include "pagegeom/maps/input_coordinate_map.h"
#include "pagegeom/maps/move_points.h"
#include "records/page_detect_keys.h"
#include "records/page_detect_settings.h"

namespace yelm {
namespace {

// Compared for exact equality in deviation_unknown, so it must remain the very value that the
// detection stores.
constexpr double kUnknownDeviation = -999999;
constexpr std::string_view kAlternativeMark = "::";

// Differences along the axes, not lengths of the edges: corners at (100, 50), (900, 60) and, below
// the first, (90, 1250) give 800 by 1200.
Point PageExtent(const Tetragon& page) {
  return {page.top_right.x - page.top_left.x, page.bottom_left.y - page.top_left.y};
}

// Any reading is better than none.
double MeanScore(const TextLineRecord& line) {
  if (line.Text.empty()) return -HUGE_VAL;
  // The sum stops at the shorter of scores and text, but the division is by the text. Characters
  // without a score thus count as 0: scores of 80 and 90 for four characters give 42.5.
  const auto scores = std::span(line.CharScores).first(std::min(line.CharScores.size(), line.Text.size()));
  return std::accumulate(scores.begin(), scores.end(), 0.0) / Count(line.Text);
}

int OrientationTurns(const AttributeStore& store, Face face) {
  const char* key = face == Face::kFront ? "DetectOrientation.Found.Front" : "DetectOrientation.Found.back";
  return store.GetIntAttribute(Bag::kCommon, key).value_or(0);
}

// Copies the log, so the report does not depend on the store's buffer. No buffer gives no value,
// and the timer is left out of the report.
std::optional<String> TimingLog(const AttributeStore& store, Bag bag) {
  const auto* log = store.GetBufferAttribute<String>(bag, kTimingBufferKey);
  return log != nullptr ? std::optional(*log) : std::nullopt;
}

FaceReport CollectFace(const AttributeStore& store, Face face, const FaceImages& images) {
  const Bag bag = GetImageBag(face);
  FaceReport report{.face = face,
                    .images = images,
                    .detection = CSkwDet::YRM_LoadResults(store, GetSideBag(face), images.input.size),
                    .blank = store.IsOn(GetSideBag(face), "WZT.Blank.Page.Is.Blank"),
                    .barcodes = CBarcode::YRM_LoadResults(store, bag),
                    .text_lines = CFindText::YRM_LoadResults(store, bag).Lines,
                    .graphic_lines = CFindLines::YRM_LoadResults(store, bag).lines,
                    .graphic_lines_enabled = store.IsOn(bag, "CFindLines.Enable"),
                    .timing = TimingLog(store, bag)};
  ShiftOutlineToInputImage(report.detection);
  report.rectification_threshold = KeyCascade{store, Bag::kCommon, Face::kFront, images.input.bits}
                                       .GetSkewDetectDoubleSetting("CSkewDetect.rectangularization_angle_thr.double")
                                       .value_or(RectificationSettings().rectangularization_angle_thr);
  if (store.IsOn(bag, "CHealth.Enable")) report.health = CHealth::YRM_LoadResults(store, bag);
  if (store.IsOn(bag, "CAOrient.Processing_Done.Bool")) report.orientation_turns = OrientationTurns(store, face);
  std::erase_if(report.barcodes, [](const BarcodeRecord& barcode) { return !barcode.accepted; });
  JoinTextLinesByLabelPrefix(report.text_lines);
  for (TextLineRecord& line : report.text_lines) {
    // A line without words gets one that covers it, so every line lists at least one box, which
    // MapToInputImage moves along with the rest.
    if (line.Words.empty()) line.Words.push_back({.Box = line.Corners});
  }
  return report;
}

// `processed` is the image in which the face's results lie: after a merge, the combined one.
Status MapToInputImage(const AttributeStore& store, FaceReport& report, Size processed) {
  PageHistory history{report.images.input.size, processed, TurnOf(OrientationTurns(store, report.face))};
  SettingsReader(store, Bag::kCommon)("CSkewDetect.rectangularize_curvature.Bool", history.rectangularize_curvature);
  YELM_ASSIGN(const InputCoordinateMap map, BuildInputCoordinateMap(report.detection, history));
  // Changes the corners in place. If a point cannot be mapped, some lists have already been moved,
  // so the report must not be used after an error; CollectReport returns none.
  const auto move_back = [&](Tetragon& corners) {
    return TryMovePoints(corners, [&](Point point) { return MapPointToInputImage(map, point); });
  };
  for (BarcodeRecord& barcode : report.barcodes) {
    YELM_TRY(move_back(barcode.corners));
    // The reading direction has to turn with the corners. The turns are added to the code, so the
    // flag is converted to a code and back.
    const int direction = AddQuarterTurnsToOrientation(map, ConvertFlagToOrientationCode(barcode.orientation));
    barcode.orientation = ConvertOrientationCodeToFlag(direction);
  }
  for (TextLineRecord& line : report.text_lines) {
    YELM_TRY(move_back(line.Corners));
    for (TextWord& word : line.Words) YELM_TRY(move_back(word.Box));
  }
  for (GraphicLine& line : report.graphic_lines) YELM_TRY(move_back(line.corners));
  return kOk;
}

}  // namespace

bool FaceReport::deviation_unknown() const { return detection.rect_dev_90_error == kUnknownDeviation; }

// Shorter by longer, so a page of 800 by 1200 gives 0.67 whichever way it lies. A page without
// extent gives 0/0, which is not a number.
double FaceReport::aspect_ratio() const {
  const Point extent = PageExtent(detection.page);
  return std::min(extent.x, extent.y) / std::max(extent.x, extent.y);
}

// True when one of page and frame is upright and the other lies flat. A square one has neither
// direction and never counts as misaligned.
bool FaceReport::misaligned() const {
  const Point extent = PageExtent(detection.page);
  const Size frame = images.input.size;
  return (extent.y > extent.x && frame.height < frame.width) || (extent.x > extent.y && frame.height > frame.width);
}

// images[i] is taken as belonging to kFaces[i], so the caller must pass them in that order. A
// missing format setting means JSON.
Result<Report> CollectReport(const AttributeStore& store, const MetadataSections& sections, bool preview,
                             std::span<const FaceImages> images) {
  Report report{.format = String(store.GetStringAttribute(Bag::kCommon, kReportFormatKey).value_or(kJsonFormat)),
                .sections = sections,
                .preview = preview,
                .merged = store.IsOn(Bag::kBackImage, "Sides.Merged") || store.IsOn(Bag::kFrontImage, "Sides.Merged"),
                .verbose = store.IsOn(Bag::kCommon, "Verbose"),
                .blur_checked = store.IsOn(Bag::kCommon, "CSkewDetect.do_blur_check.Bool"),
                .illumination_checked = store.IsOn(Bag::kCommon, "CSkewDetect.do_illumination_check.Bool")};
  for (int i = 0; i < Count(images); ++i) {
    FaceReport& face = report.faces.emplace_back(CollectFace(store, kFaces[i], images[i]));
    // After a merge the results of both faces lie in one image, whose size is taken from the first
    // entry.
    const Size processed = report.merged ? images.front().processed : face.images.processed;
    if (store.IsOn(Bag::kCommon, "Report_Metadata_In_Org_Coord.Bool"))
      YELM_TRY(MapToInputImage(store, face, processed));
  }
  return report;
}

// Labels that agree up to "::" are alternatives for one field. "Name::1" with mean 80, "Total" and
// "Name::2" with mean 90 give "Name" with the second reading, then "Total": the better reading
// takes the place of the first. A label without the mark is never joined, not even a plain "Name".
void JoinTextLinesByLabelPrefix(Vector<TextLineRecord>& lines) {
  Vector<TextLineRecord> joined;
  Map<String, size_t> place_of_field;
  for (TextLineRecord& line : lines) {
    const size_t mark = line.Label.find(kAlternativeMark);
    if (mark != String::npos) {
      line.Label.resize(mark);
      // The map holds indices because `joined` may move its elements as it grows.
      const auto [field, is_new] = place_of_field.emplace(line.Label, joined.size());
      if (!is_new) {
        // Strictly greater, so of equal readings the earlier one stays.
        if (MeanScore(line) > MeanScore(joined[field->second])) joined[field->second] = std::move(line);
        continue;
      }
    }
    joined.push_back(std::move(line));
  }
  lines = std::move(joined);
}

}  // namespace yelm
