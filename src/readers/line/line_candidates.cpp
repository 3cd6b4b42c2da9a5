/*
 * Gathers boxes of a character's size and picks those that lie along a given line. The search
 * region is either the whole page or a strip around a known line, and boxes too near the strip's
 * sides are turned away. Accumulation adds to a list that the caller keeps, so what is found
 * earlier wins over later boxes that overlap it. Selection then filters that list by distance from
 * the line and by closeness to the median size.
 */
#include "readers/line/line_candidates.h"

#include <cmath>

#include "imaging/geometry/measures.h"
#include "pagegeom/outline/outline_operations.h"

namespace yelm {
namespace {

constexpr Span kCharacterSides{9, 256};  // pixels
constexpr double kBorderClearance = 5;   // pixels
constexpr double kMaxSizeDeviation = 0.2;

// A tenth of the page to either side of the line, and from its ends half way to the page's edges.
TetragonSides SidesAround(Segment known, Size page) {
  const Point run = known.to - known.from;
  // The longer run decides, so the divisor of the slope below is not zero and the slope stays
  // between -1 and 1.
  const Axis axis = std::abs(run.x) <= std::abs(run.y) ? Axis::kVertical : Axis::kHorizontal;
  const Size frame = Reframed(axis, page);
  Point first = Reframed(axis, known.from);
  Point last = Reframed(axis, known.to);
  if (first.x > last.x) std::swap(first, last);

  CodeLine line{axis, (last.y - first.y) / (last.x - first.x)};
  line.offset = line.Across(first);
  const int reach = frame.height / 10;
  // In a level frame of 1000 by 600 pixels, a line from x = 200 to 800 gets short sides through x
  // = 100 and 900, and long sides 60 pixels above and below it.
  return Reframed(axis, TetragonSides{line.PerpendicularThrough({first.x / 2, first.y}),
                                      line.PerpendicularThrough({(last.x + frame.width) / 2, last.y}),
                                      line.Parallel(-reach), line.Parallel(reach)});
}

double DistanceFromSide(const SideEquation& side, Point point) {
  return ComputePointLineDistance({0, side.c}, {1, side.At(1)}, point);
}

}  // namespace

Result<LineSearchRegion> LineSearchRegion::Of(Size page, std::optional<Segment> known_line) {
  LineSearchRegion region;
  // Coinciding ends give no direction to divide by, so they count as no known line.
  if (!known_line || !std::isnormal(ComputePointDistance(known_line->from, known_line->to))) return region;
  region.sides_ = SidesAround(*known_line, page);
  YELM_ASSIGN(region.row_spans_, GetScaledTetragonRowSpans(*region.sides_, page, 1));
  return region;
}

bool LineSearchRegion::IsAtBorder(const Rect& box) const {
  return sides_ && std::ranges::any_of(kSides, [&](Side side) {
           const auto is_near = [&](Point corner) {
             // A vertical side gives x as a function of y, so the corner's coordinates are swapped
             // to match.
             return DistanceFromSide((*sides_)[side], IsVertical(side) ? Transposed(corner) : corner) <
                    kBorderClearance;
           };
           const auto [from, to] = SideOf(ToTetragon(box), side);
           return is_near(from) || is_near(to);
         });
}

void AccumulateCandidates(std::span<const Rect> boxes, uint8_t threshold, const LineSearchRegion& region,
                          int64_t capacity, CandidateBoxes& known) {
  for (const Rect& box : boxes) {
    // The limit holds for the whole list, including what it contained before this call.
    if (Count(known) >= capacity) return;
    if (!kCharacterSides.Contains(box.width()) || !kCharacterSides.Contains(box.height())) continue;
    const auto overlaps = [&](const CandidateBox& other) { return TestRectanglesOverlap(box, other.box); };
    // The list grows within the loop, so of two overlapping boxes in one call the first stays too.
    if (!region.IsAtBorder(box) && std::ranges::none_of(known, overlaps)) known.push_back({box, threshold});
  }
}

int LowerMedianOf(Vector<int> values) {
  // A single value would make the index below 1 / 2 - 1 = -1, before the first element.
  if (values.size() < 2) return 0;
  const auto median = values.begin() + Count(values) / 2 - 1;
  std::nth_element(values.begin(), median, values.end());
  return *median;
}

int MedianSizeOf(const CandidateBoxes& candidates) {
  Vector<int> sizes;
  for (const CandidateBox& candidate : candidates) sizes.push_back(candidate.size());
  return LowerMedianOf(std::move(sizes));
}

double DistanceFromLine(const CodeLine& line, const Rect& box) {
  return DistanceFromSide(line.Parallel(0), Reframed(line.axis, CentreOf(ToTetragon(box))));
}

Rect LineMembers::CentreBounds() const {
  PointBox centres;
  for (const CandidateBox& member : boxes) AddPointToBox(centres, member.centre().x, member.centre().y);
  return centres.box;
}

Segment LineMembers::EndCentres(Axis axis) const {
  const auto along = [&](const CandidateBox& member) { return Reframed(axis, member.centre()).x; };
  return {ToPoint(std::ranges::min(boxes, {}, along).centre()), ToPoint(std::ranges::max(boxes, {}, along).centre())};
}

LineMembers SelectLineCandidates(const CandidateBoxes& candidates, const CodeLine& line, double max_distance,
                                 int min_count) {
  LineMembers members;
  std::ranges::copy_if(candidates, std::back_inserter(members.boxes),
                       [&](const CandidateBox& other) { return DistanceFromLine(line, other.box) < max_distance; });
  const int median = MedianSizeOf(members.boxes);
  std::erase_if(members.boxes, [&](const CandidateBox& member) {
    // With a median of 21 the limit is 4.2, so sizes 17 to 25 stay. A lone box has the median 0
    // and is dropped.
    return std::abs(member.size() - median) > kMaxSizeDeviation * median;
  });
  // A minimum of at least 1 also keeps the division below from having no members.
  if (members.count() < min_count) return {};
  for (const CandidateBox& member : members.boxes) members.mean_size += member.size();
  members.mean_size /= members.count();
  return members;
}

}  // namespace yelm
