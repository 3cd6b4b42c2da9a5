/*
 * Places learned zones on a page from a few fields already found there, reads them, and then
 * corrects their columns from what was read. The anchors give one linear fit for each axis, which
 * maps learned positions to page positions; where a fit is not plausible, learned or found boxes
 * are used instead. Every field must be placed before the colours are stretched, and every field
 * read before the columns are fitted again. The final window is limited to the zone that was
 * binarised, then drawn and used to trim the text.
 */
#include "zones/fields/field_box_engine.h"

#include <cstdlib>

#include "core/arithmetic.h"
#include "imaging/color/normalisation.h"
#include "imaging/geometry/tetragon.h"
#include "zones/fields/field_band.h"
#include "zones/fields/field_cleanup.h"
#include "zones/fields/learned_zone.h"
#include "zones/fields/position_fit.h"
#include "zones/fields/zone_reading.h"

namespace yelm {
namespace {

constexpr int kTolerance = 5;  // pixels at kZoneDpi

// Refers to the caller's zone settings, which must outlive it. The other members are filled step
// by step as the field is placed and read.
struct Field {
  const ZoneSettings& settings;
  LearnedZone learned;
  // In page pixels. First predicted or taken from an anchor, then moved to the text that was
  // found, and at last given refitted columns.
  Rect placed = {};
  BitonalZone zone = {};
  TextLineRecord line = {};
};

struct PageFit {
  PositionFit x;
  PositionFit y;
};

constexpr Rect BoxOf(Span columns, Span rows) { return {columns.first, rows.first, columns.last, rows.last}; }

// Only an aligned edge says where the card is; the other depends on the text.
void AddAlignedEdges(const Field& field, const Rect& found, Vector<PositionPair>& pairs) {
  if (field.settings.LineAlignedLeft) pairs.push_back({found.left, field.learned.expected.left});
  if (field.settings.LineAlignedRight) pairs.push_back({found.right, field.learned.expected.right});
}

Result<PageFit> FitToAnchors(const Vector<Field>& fields, std::span<const FoundField> anchors, int dpi) {
  Vector<PositionPair> columns;
  Vector<PositionPair> rows;
  for (const FoundField& anchor : anchors) {
    const auto field =
        std::ranges::find_if(fields, [&](const Field& one) { return one.settings.label() == anchor.label; });
    // An anchor must belong to one of the zones, since its learned box is the other half of each
    // pair.
    if (field == fields.end()) return kBadOperation;
    AddAlignedEdges(*field, anchor.box, columns);
    // Top and bottom both count, whatever the alignment of the text, so one anchor gives two pairs
    // for the rows but may give none for the columns.
    rows.push_back({anchor.box.top, field->learned.expected.top});
    rows.push_back({anchor.box.bottom, field->learned.expected.bottom});
  }
  return PageFit{FitFieldPositions(std::move(columns), dpi), FitFieldPositions(std::move(rows), dpi)};
}

Span Predicted(const PositionFit& fit, Span expected, Span fallback) {
  return fit.is_plausible() ? Span{fit.At(expected.first), fit.At(expected.last)} : fallback;
}

// Makes room for the longest text, starting from the edge that is fixed.
Span WithExpectedWidth(Span columns, int width, bool left_fixed, bool right_fixed) {
  // For columns 100 to 200 and a width of 160, a fixed left edge gives 100 to 260, a fixed right
  // edge 40 to 200, and neither 70 to 230.
  if (left_fixed && right_fixed) return columns;
  if (left_fixed) return {columns.first, columns.first + width};
  if (right_fixed) return {columns.last - width, columns.last};
  const int middle = (columns.first + columns.last) / 2;
  return {middle - width / 2, middle + width / 2};
}

// Without a plausible fit this starts from the learned outer box, which is still brought to the
// expected width unless both edges are aligned.
Span PredictedColumns(const Field& field, const PositionFit& fit) {
  const LearnedZone& learned = field.learned;
  return WithExpectedWidth(Predicted(fit, learned.expected.columns(), learned.outer.columns()), learned.expected_width,
                           field.settings.LineAlignedLeft, field.settings.LineAlignedRight);
}

// The caller's box, except where it disagrees with the other anchors.
Rect CorrectedAnchor(const Field& field, const Rect& found, const PageFit& fit, Size tolerance) {
  const Rect& expected = field.learned.expected;
  // The fallback is the found box itself, so an implausible fit shows no difference and leaves the
  // anchor alone.
  const Span rows = Predicted(fit.y, expected.rows(), found.rows());
  const bool rows_off =
      std::max(std::abs(found.top - rows.first), std::abs(found.bottom - rows.last)) > 2 * tolerance.height;
  const Span columns = Predicted(fit.x, expected.columns(), found.columns());
  const bool left_off = field.settings.LineAlignedLeft && std::abs(found.left - columns.first) > 2 * tolerance.width;
  const bool right_off = field.settings.LineAlignedRight && std::abs(found.right - columns.last) > 2 * tolerance.width;
  // The edge that is off is the one held at its prediction. With a tolerance of 5, a left edge
  // found at 100 but predicted at 112 is off by more than 10, so the columns run from 112 over the
  // expected width.
  return BoxOf(left_off || right_off ? WithExpectedWidth(columns, field.learned.expected_width, left_off, right_off)
                                     : found.columns(),
               rows_off ? rows : found.rows());
}

void PlaceField(Field& field, std::span<const FoundField> anchors, const PageFit& fit, Size tolerance) {
  LearnedZone& learned = field.learned;
  // Brings the learned text height to the page's scale before ReadField uses it: 30 with a slope
  // of 1.1 becomes 33.
  if (fit.y.is_plausible()) learned.expected_height = TruncToInt(learned.expected_height * fit.y.slope + 0.5);
  const auto anchor = std::ranges::find(anchors, field.settings.label(), &FoundField::label);
  field.placed = anchor != anchors.end() ? CorrectedAnchor(field, anchor->box, fit, tolerance)
                                         : BoxOf(PredictedColumns(field, fit.x),
                                                 Predicted(fit.y, learned.expected.rows(), learned.outer.rows()));
}

// Never empty, even for a box that lies off the page.
Rect GrowZoneBox(const Rect& box, Size page, Size margin) {
  const auto grow = [](Span span, int length, int by) {
    Span grown = Span{span.first - by, span.last + by}.ClippedTo({0, length - 1});
    // A span left too short first has its start moved back from its end. If that is not enough, as
    // at the beginning of the page, the next step moves its end forward.
    if (grown.length() < std::max(by, 1)) grown.first = std::max(grown.last - by, 0);
    if (grown.length() < std::max(by, 1)) grown.last = std::min(grown.first + by, length - 1);
    return grown;
  };
  return BoxOf(grow(box.columns(), page.width, margin.width), grow(box.rows(), page.height, margin.height));
}

// A field with text is then placed where that text is.
Status ReadField(const AttributeStore& store, bool recognize, Size tolerance, Field& field) {
  const ZoneSettings& settings = field.settings;
  BitonalZone& zone = field.zone;
  const int text_height = field.learned.expected_height;
  field.line = MakeFieldLine(settings, zone.box.height(), text_height);
  const Image gray = CutGrayZone(zone.page, zone.box, InkOf(settings));
  YELM_ASSIGN(zone.bitonal, FindTextLinesInZone(store, gray, settings.Binarization_Method, recognize, field.line));
  // Without text the field keeps its predicted place, which still takes part in the later fit.
  if (field.line.Text.empty()) return kOk;

  // The reading is relative to the zone, while the windows it is compared with later are in page
  // pixels.
  for (Tetragon& box : field.line.CharBoxes) OffsetTetragon(box, zone.box.left, zone.box.top);
  // Measures strokes in the bitonal image, so it can only follow the step that fills it.
  YELM_ASSIGN(const Rect text, MeasureFieldText(zone, settings.ColorFlags, text_height, tolerance.width));
  field.placed =
      text.Shifted(zone.box.left, zone.box.top).Grown(tolerance.width, tolerance.height).ClippedTo(zone.page.bounds());
  return kOk;
}

// Together the fields know better where each of them ends than one does alone, with dirt beside it.
void RefitColumns(Vector<Field>& fields, int dpi) {
  Vector<PositionPair> pairs;
  // All pairs are gathered before any field moves, so the result does not depend on the order of
  // the fields. The rows stay as they were measured.
  for (const Field& field : fields) AddAlignedEdges(field, field.placed, pairs);
  const PositionFit fit = FitFieldPositions(std::move(pairs), dpi);
  for (Field& field : fields) field.placed = BoxOf(PredictedColumns(field, fit), field.placed.rows());
}

// The bitonal image covers only the zone's box, so the window must not reach beyond it. Columns
// and rows are decided separately: if one of them has no overlap, the zone's full extent is taken
// for that one.
Rect WindowOf(const Field& field) {
  const Rect& box = field.zone.box;
  const Rect shared = field.placed.ClippedTo(box);
  return BoxOf((shared.columns().empty() ? box : shared).columns(), (shared.rows().empty() ? box : shared).rows());
}

}  // namespace

Status ExtractZonesByFieldBoxes(const AttributeStore& store, MutableImageView page, const ZoneExtractSettings& settings,
                                TextLineList& list, MutableImageView output) {
  YELM_TRY(CheckCardPage(page, settings));
  Vector<Field> fields;
  for (const ZoneSettings& zone : settings.zones) fields.push_back({zone, ScaleLearnedZone(zone, page.size())});
  YELM_ASSIGN(const PageFit fit, FitToAnchors(fields, settings.found_fields, page.y_dpi()));

  // Five pixels at kZoneDpi become ten on a page of twice that resolution.
  const Size tolerance{std::max(ScaleToResolution(kTolerance, page.x_dpi(), kZoneDpi), 0),
                       std::max(ScaleToResolution(kTolerance, page.y_dpi(), kZoneDpi), 0)};
  Vector<Rect> boxes;
  for (Field& field : fields) {
    PlaceField(field, settings.found_fields, fit, tolerance);
    field.zone = {page, GrowZoneBox(field.placed, page.size(), tolerance), {}};
    boxes.push_back(field.zone.box);
  }
  // Comes after all placing, because it needs the boxes, and before any reading, because ReadField
  // cuts its grey image from the page.
  YELM_TRY(NormalizeColorChannels(page, boxes, {}, kAnyGain).status());
  for (Field& field : fields) YELM_TRY(ReadField(store, settings.PerformRecognition, tolerance, field));
  RefitColumns(fields, page.y_dpi());

  for (Field& field : fields) {
    const Rect window = WindowOf(field);
    if (output.is_bitonal())
      DrawZoneWindow(field.zone, window.Shifted(-field.zone.box.left, -field.zone.box.top), output);
    // Must be set before the clean-up, which takes the corners as the window that the text has to
    // lie in.
    field.line.Corners = ToTetragon(window);
    if (settings.PerformRecognition) CleanFieldText(field.settings, field.line);
    list.Lines.push_back(std::move(field.line));
  }
  if (!settings.ReportEmptyFields) std::erase_if(list.Lines, [](const auto& line) { return line.Text.empty(); });
  list.Done = true;
  return kOk;
}

}  // namespace yelm
