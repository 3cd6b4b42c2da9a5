/*
 * Finds the neighbours of each mark by casting rays over a map that tells which mark owns a pixel.
 * Three rays per side yield candidates, and the nearest one of fitting size becomes the link; a
 * second search looks past the first link for the next one. The marks must have their states
 * before this runs, and the links are pointers into the vector, which must not be resized
 * afterwards.
 */
#include "text/print_type/neighbour_links.h"

namespace yelm {
namespace {

constexpr int kLeastReach = 30;  // pixels
constexpr int kStrictSizeRatio = 3;
constexpr int kRelaxedSizeRatio = 10;

// Which judged mark each pixel belongs to.
class ComponentIndexMap {
 public:
  ComponentIndexMap(PrintTypeComponents& marks, Size page)
      : marks_(marks), page_(page), numbers_(static_cast<size_t>(page.width) * page.height) {
    for (int i = 0; i < Count(marks); ++i) {
      // Marks not judged get no number, so no ray finds them, though they receive links of their
      // own.
      if (marks[i].state == PrintTypeState::kNotJudged) continue;
      for (const Run& run : marks[i].component->runs)
        std::fill_n(&numbers_[run.row * page.width + run.first], run.length(), i + 1);
    }
  }

  // The first mark but these two on a ray from `from` towards a side.
  PrintTypeComponent* FirstAlong(PixelPoint from, Side side, int reach, const PrintTypeComponent* self,
                                 const PrintTypeComponent* excluded) const {
    // Bound to one coordinate of the local copy, so stepping it moves the point along the ray.
    int& position = IsVertical(side) ? from.x : from.y;
    for (; reach >= 0 && BoundsOf(page_).Contains(from.x, from.y); --reach, position += IsNearSide(side) ? -1 : 1) {
      const int number = numbers_[from.y * page_.width + from.x];
      if (number == 0) continue;
      PrintTypeComponent* mark = &marks_[number - 1];
      if (mark != self && mark != excluded) return mark;
    }
    return nullptr;
  }

 private:
  PrintTypeComponents& marks_;
  Size page_;
  Vector<int> numbers_;  // 0 for none
};

// The box as if the search ran along a row.
Rect Sideways(const Rect& box, Side side) { return IsVertical(side) ? box : box.Transposed(); }

using Candidates = std::array<PrintTypeComponent*, 3>;

// Along the mark's two edges and its middle.
Candidates FindCandidates(const ComponentIndexMap& map, const PrintTypeComponent& mark, Side side,
                          int reach_in_heights) {
  const Rect box = Sideways(mark.box, side);
  // Rays start at the middle of the box, so half the width merely leads out of the mark. One 20
  // wide and 30 high, searched 2 heights sideways, gets 10 + 60 = 70 pixels; a dash of 20 by 4
  // would get 18 and is given 30.
  const int reach = std::max(box.width() / 2 + reach_in_heights * box.height(), kLeastReach);
  const auto along = [&](int line) {
    const int centre = (box.left + box.right) / 2;
    return map.FirstAlong(IsVertical(side) ? PixelPoint{centre, line} : PixelPoint{line, centre}, side, reach, &mark,
                          mark.first[side].mark);
  };
  return {along(box.top), along((box.top + box.bottom) / 2), along(box.bottom)};
}

Neighbour Nearest(const Candidates& candidates, const PrintTypeComponent& mark, Side side, int size_ratio) {
  const Rect own = Sideways(mark.box, side);
  Neighbour nearest;
  int least_gap = INT_MAX;
  for (PrintTypeComponent* candidate : candidates) {
    if (candidate == nullptr) continue;
    const Rect other = Sideways(candidate->box, side);
    const int gap = IsNearSide(side) ? own.left - other.right : other.left - own.right;
    // Boxes that overlap along the search have a negative gap and so beat those further off. With
    // a ratio of 3, a mark 30 high accepts neighbours from 10 to 90 high.
    if (gap >= least_gap || other.height() < own.height() / size_ratio || other.height() > own.height() * size_ratio)
      continue;
    least_gap = gap;
    nearest = {candidate, ComputeRangeOverlap(own.rows(), other.rows())};
  }
  return nearest;
}

}  // namespace

void FindComponentNeighbours(PrintTypeComponents& marks, Size page) {
  const ComponentIndexMap map(marks, page);
  for (PrintTypeComponent& mark : marks) {
    for (const Side side : kSides) {
      // The next letter is nearer than the next line.
      mark.first[side] =
          Nearest(FindCandidates(map, mark, side, IsVertical(side) ? 2 : 4), mark, side, kStrictSizeRatio);
      // Needs the first link to be set, since the rays skip that mark; during the search above it
      // was still null.
      const Candidates further = FindCandidates(map, mark, side, 4);
      mark.second[side] = Nearest(further, mark, side, kStrictSizeRatio);
      if (mark.second[side].mark == nullptr) mark.second[side] = Nearest(further, mark, side, kRelaxedSizeRatio);
    }
  }
}

}  // namespace yelm
