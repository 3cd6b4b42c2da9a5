/*
 * Groups the components of a line into segments of about one character. SegmentLine keeps the
 * components that lie in the line, stacks those that share columns and takes typical heights from
 * the result. With these it pulls apart what stands too far above one another, drops specks and
 * cuts what is too wide. The order matters: stacking needs components sorted by left edge, and the
 * later limits derive from the typical height. SegmentInk paints one segment by itself, to find
 * where to cut it and to trim the halves.
 */
#include "text/recognition/segmentation.h"

#include <tuple>

#include "core/arithmetic.h"
#include "imaging/bitonal/black_counts.h"
#include "imaging/bitonal/run_painting.h"
#include "imaging/scaling/scaling.h"
#include "text/stroke_width.h"

namespace yelm {
namespace {

using Members = Vector<const Component*>;

constexpr int kMaxFormedSegments = 1022;
constexpr double kStackingOverlap = 0.33;  // of the narrower of two components that belong to one character
constexpr int kSideSlack = 2;              // pixels by which a component may stick out of its line
constexpr int kVerticalSlack = 20;
constexpr int kLeastCountedHeight = 8;
constexpr int kLargestCountedHeight = 1000;
constexpr double kWideCutStrokes = 1.333;

int MeasureLineStrokeWidth(const ComponentSet& components, const Rect& box, const TextLineRecord& line) {
  Rect inked = components[0].box;
  for (const Component& component : components) inked = inked.UnitedWith(component.box);
  Image ink(inked.size(), PixelFormat::kBitonal, {}, kWhite);
  for (const Component& component : components) PaintRunsBlack(component, ink, {inked.left, inked.top});
  const int height = line.MaxCharHeight > 0 ? line.MaxCharHeight : box.height();
  // The stroke may take up at most a sixth of the character height: 5 pixels for a height of 30.
  return std::max(1, std::min(MeasureStrokeWidth(ink, box.Shifted(-inked.left, -inked.top)), height / 6));
}

// From left to right.
Members QualifyingComponents(const ComponentSet& components, const TextLineRecord& line) {
  const Point top_left = line.Corners.top_left - Point{kSideSlack, kVerticalSlack};
  const Point bottom_right = line.Corners.bottom_right + Point{kSideSlack, kVerticalSlack};
  Members qualifying;
  for (const Component& component : components) {
    const Rect& box = component.box;
    const bool inside =
        box.left >= top_left.x && box.top >= top_left.y && box.right <= bottom_right.x && box.bottom <= bottom_right.y;
    if (inside && std::min(box.width(), box.height()) >= line.StrokeWidth / 3) qualifying.push_back(&component);
  }
  StableSort(qualifying, [](const Component* a, const Component* b) {
    return std::tie(a->box.left, a->box.top) < std::tie(b->box.left, b->box.top);
  });
  return qualifying;
}

// Joins the components that stand above one another.
Vector<GlyphSegment> Stack(Members components) {
  // Each component not yet taken starts a segment and absorbs later ones that overlap its columns.
  // Taken ones become null in this copy of the list, so the caller's list stays whole.
  Vector<GlyphSegment> segments;
  for (int seed = 0; seed < Count(components) && Count(segments) < kMaxFormedSegments; ++seed) {
    const Component* largest = components[seed];
    if (largest == nullptr) continue;
    GlyphSegment segment{largest->box, {largest}};
    for (const Component*& other : std::span(components).subspan(seed + 1)) {
      if (other == nullptr) continue;
      // The list is sorted by left edge, so none after this one can reach the segment either.
      if (other->box.left > segment.box.right) break;
      if (ComputeIntervalOverlapRatio(segment.box.columns(), other->box.columns()) < kStackingOverlap) continue;
      segment.box = segment.box.UnitedWith(other->box);
      if (other->pixelCount > largest->pixelCount) largest = other;
      segment.members.push_back(std::exchange(other, nullptr));
    }
    segment.axis = ComputeComponentOrientation(*largest);
    segments.push_back(std::move(segment));
  }
  return segments;
}

CellHeights ComputeCellHeightStats(const Vector<GlyphSegment>& segments) {
  const auto heights_of = [&](size_t max_members) {
    Vector<int> heights;
    for (const GlyphSegment& segment : segments) {
      if (segment.box.height() < kLeastCountedHeight || segment.members.size() > max_members) continue;
      heights.push_back(std::min(segment.box.height(), kLargestCountedHeight));
    }
    return heights;
  };
  // Segments of one component are preferred, as a stack may be taller than a character. Heights of
  // 20, 20, 22, 30 and 31 give a median of 22 and a typical height of 31.
  Vector<int> heights = heights_of(1);
  if (heights.empty()) heights = heights_of(SIZE_MAX);
  // With nothing to compare, the first segment stands for all; there must be one.
  if (heights.empty() || segments.size() < 2) return {segments[0].box.height(), segments[0].box.height()};
  std::sort(heights.begin(), heights.end());
  return {heights[heights.size() / 2], heights[heights.size() * 8 / 10]};
}

// The most rows that lie empty between members.
int VerticalGap(Members members) {
  // Sorts its own copy, since Stack needs the caller's list in order of left edges.
  std::ranges::sort(members, {}, [](const Component* member) { return member->box.top; });
  int gap = 0;
  int covered_to = members[0]->box.bottom;
  for (const Component* member : members) {
    // Bottoms are inclusive: rows covered to 10 and a next top of 15 leave 4 empty.
    gap = std::max(gap, member->box.top - covered_to - 1);
    covered_to = std::max(covered_to, member->box.bottom);
  }
  return gap;
}

// Dots, specks and the tips of other lines that lie further than `max_gap` from the body of a character.
void DropDetachedMembers(Members& members, int max_gap) {
  const Rect tallest = (*std::ranges::max_element(members, {}, &Component::height))->box;
  const bool is_pair = members.size() == 2;
  std::erase_if(members, [&](const Component* member) {
    // Of two members the shorter goes at half the height or less, however near it is: 15 beside 30
    // is dropped.
    if (is_pair) return 2 * member->height() <= tallest.height();
    return 2 * member->height() < tallest.height() &&
           (tallest.top - member->box.bottom > max_gap || member->box.top - tallest.bottom > max_gap);
  });
}

// Puts `parts` in the place of a segment, as far as the line has room for them.
void Replace(Vector<GlyphSegment>& segments, int index, Vector<GlyphSegment> parts) {
  // The replaced segment frees a place, hence the 1: three short of the limit, up to four parts
  // fit.
  parts.resize(std::min(Count(parts), kMaxLineCharacters - Count(segments) + 1));
  segments.insert(segments.erase(segments.begin() + index), std::move_iterator(parts.begin()),
                  std::move_iterator(parts.end()));
}

void SeparateVertically(Vector<GlyphSegment>& segments, int max_gap) {
  for (int i = 0; i < Count(segments); ++i) {
    Members& members = segments[i].members;
    if (members.size() < 2 || VerticalGap(members) <= max_gap) continue;
    DropDetachedMembers(members, max_gap);
    // Stacked again because the box still spans the dropped members, and the rest may no longer
    // share columns.
    Replace(segments, i, Stack(members));
  }
}

// Whether the segment was cut in two.
bool CutIfThin(Vector<GlyphSegment>& segments, int index, int stroke_width) {
  const Rect box = segments[index].box;
  const SegmentInk ink(segments[index]);
  const int cut = ink.SearchCutColumn(box.left + box.width() / 2, box.width() / 2 / 3);
  // At a stroke width of 10, a column with 8 black pixels is cut (1.3) and one with 9 is not
  // (1.4).
  if (static_cast<double>(ink.BlackInColumn(cut)) / stroke_width + 0.5 > kWideCutStrokes) return false;
  // Both halves keep all members and the axis; only their boxes differ.
  Vector<GlyphSegment> parts(2, segments[index]);
  parts[0].box = ink.ShrinkCellVertically({box.left, cut});
  parts[1].box = ink.ShrinkCellVertically({cut + 1, box.right});
  Replace(segments, index, std::move(parts));
  return true;
}

void CutWideSegments(Vector<GlyphSegment>& segments, int min_width, int stroke_width) {
  // After a cut the index stays, so the left half is tested again and may be cut further. The
  // check on the count leaves Replace room for both halves.
  for (int i = 0; i < Count(segments) && Count(segments) < kMaxLineCharacters;) {
    if (segments[i].box.width() < min_width || !CutIfThin(segments, i, stroke_width)) ++i;
  }
}

}  // namespace

SegmentInk::SegmentInk(const GlyphSegment& segment)
    : box_(segment.box), image_(box_.size(), PixelFormat::kBitonal, {}, kWhite) {
  for (const Component* member : segment.members) PaintRunsBlack(*member, image_, {box_.left, box_.top});
  column_counts_ = CountBlackPixelsPerColumn(image_, image_.bounds());
}

int SegmentInk::SearchCutColumn(int centre, int range) const {
  int cut = std::clamp(centre, box_.left, box_.right);
  for (int distance = 1; distance <= range; ++distance) {
    for (const int x : {centre - distance, centre + distance}) {
      // Counts exist only for columns of the box, so the range test comes first. Strictly less
      // keeps the nearest of equals, and the left one is tried first.
      if (box_.columns().Contains(x) && BlackInColumn(x) < BlackInColumn(cut)) cut = x;
    }
  }
  return cut;
}

Rect SegmentInk::ShrinkCellVertically(Span columns) const {
  const Rect whole{columns.first, box_.top, columns.last, box_.bottom};
  const auto is_white = [&](int y) {
    return CountBlackPixelsInRow(image_.row(y - box_.top), InImage(whole).columns()) == 0;
  };
  Rect inked = whole;
  while (!inked.empty() && is_white(inked.top)) ++inked.top;
  while (!inked.empty() && is_white(inked.bottom)) --inked.bottom;
  // Columns without any black keep their full height instead of yielding an empty box.
  return inked.empty() ? whole : inked;
}

SegmentedLine SegmentLine(const ComponentSet& components, const Rect& box, TextLineRecord& line) {
  if (components.empty()) return {};
  // Needed before the components are sifted, which compares them with the stroke width.
  if (line.StrokeWidth < 1) line.StrokeWidth = MeasureLineStrokeWidth(components, box, line);
  Vector<GlyphSegment> segments = Stack(QualifyingComponents(components, line));
  if (segments.empty()) return {};

  const CellHeights heights = ComputeCellHeightStats(segments);
  SeparateVertically(segments, heights.typical / 6);
  // With a typical height of 40, a segment less than 4 pixels wide or high is dropped.
  std::erase_if(segments, [&](const GlyphSegment& segment) {
    return std::min(segment.box.width(), segment.box.height()) < heights.typical / 10;
  });
  CutWideSegments(segments, std::max(2 * heights.typical, 6), line.StrokeWidth);
  return {std::move(segments), heights};
}

}  // namespace yelm
