/*
 * Finds the text of each zone on its own, then corrects its left and right edges by what all zones
 * show together. The first pass takes the rows and columns of the text, draws them and keeps the
 * run ends near the expected edges. Then a line is fitted for each side through the shifts of its
 * aligned edges, as a function of the row, and the second pass moves the edges to it. The second
 * pass has to wait for the last zone, since the fits use all the texts.
 */
#include "zones/bitonal/exact_box_engine.h"

#include <cmath>

#include "imaging/drawing/fills.h"
#include "pagegeom/fits/robust_fit.h"
#include "zones/bitonal/profile_runs.h"
#include "zones/bitonal/text_block.h"
#include "zones/bitonal/zone_boxes.h"

namespace yelm {
namespace {

// Pixels at kZoneDpi.
constexpr int kBoxMargin = 20;
constexpr int kSnapDistance = 10;

constexpr int kEdgeCandidates = 3;
constexpr int kLeastLeftInliers = 3;
constexpr int kLeastRightInliers = 2;
constexpr Bgr kPaper{kWhite, kWhite, kWhite};

// The left or right end of a zone's text, in columns of the page.
struct TextEdge {
  bool aligned = false;
  int expected = 0;
  int found = 0;
  Vector<int> candidates = {};  // where runs of ink end on this side, the nearest to the expected column first
};

struct ZoneText {
  // Refers into the caller's settings, which must outlive the text; the zone's bitmap need not.
  const ZoneLineSettings& line;
  int top = 0;
  Span rows;  // with the line's margins
  TextEdge left;
  TextEdge right;
};

// The nearest at any distance, and the next ones within `reach`.
Vector<int> NearestEnds(const Vector<Span>& runs, int Span::*end, int column, int reach, int origin) {
  Vector<int> ends;
  for (const Span& run : runs) ends.push_back(origin + run.*end);
  const auto distance = [&](int candidate) { return std::abs(candidate - origin - column); };
  // Equal distances keep the order of the runs. With a reach of 20, ends at distances 2, 15 and 25
  // lose the last, while a lone end at 25 stays.
  StableSort(ends, [&](int a, int b) { return distance(a) < distance(b); });
  while (Count(ends) > kEdgeCandidates || (ends.size() > 1 && distance(ends.back()) >= reach)) ends.pop_back();
  return ends;
}

ZoneText FindAndDrawText(const ZonePage& page, const ZoneSettings& settings, const BitonalZone& zone) {
  const Rect expected = page.InPixels(settings.bb);
  const Rect& box = zone.box;
  const TextBlock block = FindTextBlockRowsBySweep(zone.bitonal, page.image.height(), expected.height());
  const int top = block.TopFound ? block.top : 0;
  const int bottom = block.BottomFound ? block.bottom : box.height();
  const int height = bottom - top;

  const ZoneLineSettings& line = settings.lines[0];
  const Vector<int> profile = ComputeZoneColumnProfile(zone.bitonal, top, height);
  // Three quarters of the expected width, but no more than the text's height: 40 rows and an
  // expected width of 200 give min(40, 150) = 40.
  const int least_width = std::min(height, 3 * (expected.right - expected.left) / 4);
  const Span columns = MatchLineGroups(profile, height, {3 * height, least_width, line.layout}).groups[0];
  const Span rows{top - page.Down(line.LineMarginTop), bottom + page.Down(line.LineMarginBot)};
  DrawZoneWindow(zone, {columns.first, rows.first, columns.last - 1, std::min(rows.last, box.height() - 1) - 1},
                 page.output);

  const Vector<Span> runs = FindColumnRuns(profile, height);
  const int margin = page.Down(kBoxMargin);
  return {line,
          box.top + top,
          Span{box.top + rows.first, box.top + rows.last}.ClippedTo(page.image.bounds().rows()),
          {settings.LineAlignedLeft, expected.left, box.left + columns.first,
           NearestEnds(runs, &Span::first, margin, margin, box.left)},
          {settings.LineAlignedRight, expected.right, box.left + columns.last,
           NearestEnds(runs, &Span::last, box.width() - margin, margin, box.left)}};
}

// How far the aligned edges of one side lie from their expected columns, as a function of the row.
RobustLine FitEdgeShifts(const Vector<ZoneText>& texts, TextEdge ZoneText::*side, int least_inliers, int tolerance) {
  Vector<PixelPoint> shifts;
  for (const ZoneText& text : texts) {
    const TextEdge& edge = text.*side;
    // The row goes first because the fit gives the shift for a row. Only the nearest end speaks
    // for a zone, and a zone without runs has none and is left out.
    if (edge.aligned && !edge.candidates.empty()) shifts.push_back({text.top, edge.candidates[0] - edge.expected});
  }
  return FitRobustLine(shifts, least_inliers, tolerance);
}

// A text of fixed width can also go by the other side's fit.
int AlignedColumn(const ZonePage& page, const ZoneText& text, const TextEdge& edge, const RobustLine& own,
                  const RobustLine& other) {
  if (!own.found && !(other.found && text.left.aligned && text.right.aligned)) return edge.found;
  const double predicted = edge.expected + (own.found ? own : other).At(text.top);
  int column = TruncToInt(predicted + 0.5);
  // Say the expected column is 100 and the fitted shift 4.3, so 104.3 is predicted, and the snap
  // distance is 10. Of candidates at 98 and 107 the second wins, being 2.7 away against 6.3. With
  // none in reach the column is 104.
  double nearest = page.Down(kSnapDistance);
  for (const int candidate : edge.candidates) {
    if (std::abs(candidate - predicted) >= nearest) continue;
    nearest = std::abs(candidate - predicted);
    column = candidate;
  }
  return std::clamp(column, 0, page.image.width() - 1);
}

}  // namespace

Status ExtractZonesByExactBoxes(const ZonePage& page, const ZoneExtractSettings& settings, TextLineList& list) {
  const int margin = page.Down(kBoxMargin);
  Vector<ZoneText> texts;
  for (const ZoneSettings& zone : settings.zones) {
    // Comes before the colour test, so a zone whose box cannot be expanded fails on any page.
    YELM_ASSIGN(const Rect box, ExpandZoneBox(page.InPixels(zone.bb), margin, page.image.size()));
    if (!page.image.is_color()) continue;
    YELM_ASSIGN(const BitonalZone bitonal, BinarizeZoneBox(page, box, zone, zone.Color));
    texts.push_back(FindAndDrawText(page, zone, bitonal));
  }

  const int tolerance = margin / 5;
  const RobustLine left_fit = FitEdgeShifts(texts, &ZoneText::left, kLeastLeftInliers, tolerance);
  const RobustLine right_fit = FitEdgeShifts(texts, &ZoneText::right, kLeastRightInliers, tolerance);
  for (const ZoneText& text : texts) {
    const Rect box{AlignedColumn(page, text, text.left, left_fit, right_fit), text.rows.first,
                   AlignedColumn(page, text, text.right, right_fit, left_fit), text.rows.last};
    if (!text.line.LineLabels.empty()) list.Lines.push_back(MakeLabelledLine(text.line, text.line.LineLabels[0], box));
    // The first pass drew the text out to the edges it found. What now lies outside the aligned
    // box is painted over; an edge that moved outwards leaves no columns to paint. Here box.right
    // is one past the last column.
    FillRect(page.output, {text.left.found, box.top, box.left - 1, box.bottom - 1}, kPaper);
    FillRect(page.output, {box.right, box.top, text.right.found - 1, box.bottom - 1}, kPaper);
  }
  list.Done = true;
  return kOk;
}

}  // namespace yelm
