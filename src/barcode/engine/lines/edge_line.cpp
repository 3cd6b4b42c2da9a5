/*
 * Gathers the detections of one start or stop pattern into an edge line, fits a straight line to
 * its outer side and decides which lines belong together. While a line grows, its running sums
 * must match its list of detections, since widths and fits come from the sums. OKU_FitEdgeLine
 * then removes outliers from both and sets the fit and the ends. Pairing and comparing read these,
 * so fitting comes first.
 */
#include "barcode/engine/lines/edge_line.h"

#include "imaging/geometry/measures.h"

namespace yelm::engine {
namespace {

constexpr int kLeastDetections = 3;
constexpr int kTopDetections = 5;
constexpr double kLargestSlopeDifference = 0.3;
// In widths of the pattern.
constexpr double kEdgeTolerance = 0.25;
constexpr int kLengthTolerance = 4;

int OuterDepth(const OKU_EdgeLine& line, const Detection& detection) {
  return line.kind.inward() > 0 ? detection.depths.first : detection.depths.last;
}

double DistanceFrom(const StraightLine& fit, const OKU_EdgeLine& line, const Detection& detection) {
  return std::abs(OuterDepth(line, detection) - fit.At(detection.position));
}

Point MiddleOf(const OKU_EdgeLine& line) { return Midpoint(line.ends[0], line.ends[1]); }

// kFirst takes any thresholds. Of the others, kOtherThresholds takes 100 with 100 but not 128 with
// 128, and kMixedThresholds takes 100 with 128.
bool ThresholdsSuit(int start, int stop, Pass pass) {
  if (pass == Pass::kOtherThresholds) return start == stop && start != kStartThreshold;
  return pass == Pass::kFirst || start != stop;
}

bool LengthSuits(const OKU_EdgeLine& start, const OKU_EdgeLine& stop) {
  if (start.distance_factor == 0 || stop.distance_factor == 0) return true;
  const double position = PositionOf(start.kind.heading, start.ends[0]);
  const double length = std::abs(start.fit.At(position) - stop.fit.At(position));
  const auto suits = [&](const OKU_EdgeLine& line) {
    const int width = OKU_EdgeLineWidth(line);
    // A width of 20 and a factor of 5 expect a length of 100 and allow 20 to 180.
    return std::abs(length - width * line.distance_factor) <= kLengthTolerance * width;
  };
  return suits(start) && suits(stop);
}

// Whether the perpendicular from the middle of the start line meets the stop line, or misses it narrowly.
bool LieOpposite(const OKU_EdgeLine& start, const OKU_EdgeLine& stop) {
  const Point along = stop.ends[1] - stop.ends[0];
  const Point to_middle = MiddleOf(start) - stop.ends[0];
  const double length = ComputePointDistance(stop.ends[0], stop.ends[1]);
  const double foot = (to_middle.x * along.x + to_middle.y * along.y) / length;
  const double from_first = std::abs(foot);
  const double from_last = std::abs(foot - length);
  // The foot is measured from the stop line's first end. On a line of 100, a foot at 60 lies
  // within; one at 110 or -10 misses by 10, which passes if the start pattern is wider than that.
  return length > std::max(from_first, from_last) ||
         OKU_EdgeLineWidth(start) > std::min(std::abs(from_first - length), std::abs(from_last - length));
}

}  // namespace

Span OKU_EdgeLine::Extent() const {
  const int first = ToCoordinate(PositionOf(kind.heading, ends[0]));
  const int last = ToCoordinate(PositionOf(kind.heading, ends[1]));
  return {std::min(first, last), std::max(first, last)};
}

OKU_EdgeLine OKU_InitEdgeLineFrom(const OKU_EdgeLine& other, Point first_end, Point last_end) {
  return {.kind = other.kind,
          .fixed_width = OKU_EdgeLineWidth(other),
          .fixed_top_width = OKU_EdgeLineTopWidth(other),
          .ends = {first_end, last_end},
          .used = true};
}

void OKU_EdgeLineAddDetection(OKU_EdgeLine& line, const Detection& detection) {
  // A pattern reported twice in a row on one scan line would otherwise weigh double in the width
  // and the fit.
  if (!line.detections.empty() && line.detections.back().position == detection.position &&
      line.detections.back().depths.first == detection.depths.first) {
    return;
  }
  line.detections.push_back(detection);
  line.width_sum += detection.depths.length();
  line.outer_edge.Add(detection.position, OuterDepth(line, detection));
}

bool OKU_EdgeLineCanExtend(const OKU_EdgeLine& line, const Detection& detection) {
  const Detection& last = line.detections.back();
  const int reach = OKU_EdgeLineWidth(line) / 2;
  if (std::abs(detection.position - last.position) > reach) return false;
  const std::optional<StraightLine> fit = line.outer_edge.Fit();
  // Until the sums give a fit, the depths must overlap those of the last detection. After that, a
  // width of 20 needs the outer edge closer than 10 to the fit.
  return fit ? DistanceFrom(*fit, line, detection) < reach : !detection.depths.ClippedTo(last.depths).empty();
}

bool OKU_FitEdgeLine(OKU_EdgeLine& line) {
  if (std::exchange(line.fitted, true)) return true;
  // Only the worst detection goes in each round, because an outlier pulls the fit and can make
  // good ones look bad. With a width of 20 the rounds end when none is farther off than 5.
  while (true) {
    const std::optional<StraightLine> fit = line.outer_edge.Fit();
    if (Count(line.detections) < kLeastDetections || !fit) return false;
    line.fit = *fit;
    const auto distance = [&](const Detection& detection) { return DistanceFrom(line.fit, line, detection); };
    const auto farthest = std::ranges::max_element(line.detections, {}, distance);
    if (distance(*farthest) <= OKU_EdgeLineWidth(line) * kEdgeTolerance) break;
    // The sums are corrected before the erase, while farthest still points at the detection.
    line.width_sum -= farthest->depths.length();
    line.outer_edge.Remove(farthest->position, OuterDepth(line, *farthest));
    line.detections.erase(farthest);
  }
  const auto [first, last] = std::ranges::minmax(line.detections, {}, &Detection::position);
  line.ends = {line.PointOn(first.position), line.PointOn(last.position)};
  return true;
}

int OKU_EdgeLineWidth(const OKU_EdgeLine& line) {
  return line.detections.empty() ? line.fixed_width : static_cast<int>(line.width_sum / Count(line.detections));
}

double OKU_EdgeLineTopWidth(const OKU_EdgeLine& line) {
  if (line.detections.empty()) return line.fixed_top_width;
  const int count = std::min(kTopDetections, Count(line.detections));
  // Detections stand in the order they were added, so the top is at the front for these headings
  // and at the back for the others.
  const bool top_first = line.kind.heading == Heading::kRight || line.kind.heading == Heading::kUp;
  const std::span all(line.detections);
  double sum = 0;
  for (const Detection& detection : top_first ? all.first(count) : all.last(count)) sum += detection.depths.length();
  return sum / count;
}

double OKU_EdgeLineMeanScore(const OKU_EdgeLine& line) {
  return line.score_count == 0 ? 0 : static_cast<double>(line.score_sum) / line.score_count;
}

bool OKU_CanPairEdgeLines(OKU_EdgeLine& start, OKU_EdgeLine& stop, Pass pass) {
  const Heading heading = start.kind.heading;
  if (heading != stop.kind.heading || !ThresholdsSuit(start.kind.threshold, stop.kind.threshold, pass)) return false;
  if (SignOf(heading) * DepthOf(heading, MiddleOf(stop) - MiddleOf(start)) <= 0) return false;
  const int stop_width = OKU_EdgeLineWidth(stop);
  // A stop width of 12 asks for a start width from 8 to 24.
  if (!Span{2 * stop_width / 3, 2 * stop_width}.Contains(OKU_EdgeLineWidth(start))) return false;
  if (std::abs(start.fit.slope - stop.fit.slope) > kLargestSlopeDifference || !LengthSuits(start, stop)) return false;
  // Comparing the models may change them, even if LieOpposite then refuses the pair.
  if (start.row_model && stop.row_model && !OKU_RowModelsAgree(*start.row_model, *stop.row_model)) return false;
  return LieOpposite(start, stop);
}

bool OKU_AreSameEdgeLine(const OKU_EdgeLine& a, const OKU_EdgeLine& b) {
  // The tolerance comes from a alone, so swapping the two lines can change the answer.
  const double tolerance = OKU_EdgeLineWidth(a) * kEdgeTolerance;
  const auto ends_meet = [&](int end) {
    return std::abs(a.ends[end].x - b.ends[end].x) < tolerance && std::abs(a.ends[end].y - b.ends[end].y) < tolerance;
  };
  const auto has_end_on = [&](const OKU_EdgeLine& line, const OKU_EdgeLine& other) {
    return std::ranges::any_of(
        line.ends, [&](Point end) { return ComputePointLineDistance(other.ends[0], other.ends[1], end) < tolerance; });
  };
  // One end near the other line is enough, which lets a short piece match a longer edge.
  return &a == &b || (ends_meet(0) && ends_meet(1)) || has_end_on(a, b) || has_end_on(b, a);
}

}  // namespace yelm::engine
