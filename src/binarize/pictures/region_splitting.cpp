/*
 * Cuts regions whose boxes are largely empty into pieces with smaller boxes. Straight cuts are
 * sought along both axes and repeated on the pieces, while a cut into quadrants is tried as a
 * whole and taken back if it does not pay. The first piece stays at the region's index and the
 * others are appended with new ids, so loops over the list also reach the pieces made on the way.
 * The blocks in the grid are renamed along with each appended piece.
 */
#include "binarize/pictures/region_splitting.h"

namespace yelm {
namespace {

constexpr int kMaxPiecesAtOnce = 1000;
// The crosswise cut itself appends at most three regions; the straight cuts after it check for
// room on their own.
constexpr int kRoomForQuadrants = 8;  // regions

// A region seen so that its lines along `axis` are rows.
struct RegionView {
  const BlockGrid& grid;
  const BlockRegion& region;
  Axis axis;

  // Transposing twice gives the original, so this also turns results back into grid coordinates.
  Rect Turned(const Rect& box) const { return axis == Axis::kHorizontal ? box : box.Transposed(); }
  Rect box() const { return Turned(region.box); }
  bool Has(int x, int y) const { return (axis == Axis::kHorizontal ? grid(x, y) : grid(y, x)) == region.id; }
};

struct Cut {
  // A negative gain means that there is no cut.
  int64_t gain = -1;
  Rect first;
  Rect second;
};

// The reversed span of an empty row leaves the other span as it was, so empty rows need no special
// case.
Span United(Span a, Span b) { return {std::min(a.first, b.first), std::max(a.last, b.last)}; }

// From the first to the last block of each row; the wrong way round for a row without any.
Vector<Span> RowExtents(const RegionView& view) {
  const Rect box = view.box();
  Vector<Span> extents(box.height(), Span{box.right, box.left});
  ForEachCell(box, [&](int x, int y) {
    if (view.Has(x, y)) extents[y - box.top] = United(extents[y - box.top], {x, x});
  });
  return extents;
}

Cut FindCut(const RegionView& view, int least_gain) {
  const Rect box = view.box();
  const int last = box.height() - 1;
  const Vector<Span> extents = RowExtents(view);
  Vector<Span> from_top = extents;
  Vector<Span> from_bottom = extents;
  // Afterwards from_top[row] spans the columns used from the first row down to this one, and
  // from_bottom[row] those used from this row to the last.
  for (int row = 1; row <= last; ++row) {
    from_top[row] = United(from_top[row], from_top[row - 1]);
    from_bottom[last - row] = United(from_bottom[last - row], from_bottom[last - row + 1]);
  }
  const auto beside = [&](Span columns, int rows) { return int64_t{box.width() - columns.length()} * rows; };
  // For a row without blocks the extent starts at the right edge of the box, where the region has
  // no block either.
  const auto is_empty = [&](int row) { return !view.Has(extents[row].first, box.top + row); };

  // Starting from the least gain means that a cut has to save more than that.
  Cut best{least_gain};
  for (int upper_rows = 1; upper_rows < last;) {
    int lower = upper_rows;
    while (lower < last && is_empty(lower)) ++lower;
    // In a box 10 wide and 9 high, let rows 0 to 3 use 4 columns, rows 4 and 5 none and rows 6 to
    // 8 use 5. Cutting after 4 rows saves 6 * 4 + 10 * 2 + 5 * 3 = 59 blocks.
    const int64_t gain = beside(from_top[upper_rows - 1], upper_rows) + int64_t{box.width()} * (lower - upper_rows) +
                         (lower < last ? beside(from_bottom[lower], last - lower + 1) : 0);
    if (gain > best.gain) {
      best = {gain,
              {from_top[upper_rows - 1].first, box.top, from_top[upper_rows - 1].last, box.top + upper_rows - 1},
              {from_bottom[lower].first, box.top + lower, from_bottom[lower].last, box.bottom}};
    }
    // Goes past the empty rows, since a cut among them would only leave empty rows in the upper
    // piece.
    upper_rows = lower + 1;
  }
  return best.first.bottom > 0 ? Cut{best.gain, view.Turned(best.first), view.Turned(best.second)} : Cut();
}

// The longest run of other blocks in each row.
Vector<int> LongestGaps(const RegionView& view) {
  const Rect box = view.box();
  Vector<int> gaps(box.height());
  int run = 0;
  ForEachCell(box, [&](int x, int y) {
    // Relies on the cells coming row by row; the run starts anew at the left edge of the box.
    run = view.Has(x, y) ? 0 : (x == box.left ? 0 : run) + 1;
    gaps[y - box.top] = std::max(gaps[y - box.top], run);
  });
  return gaps;
}

// The last line cannot be the first of two sides of a cut.
int PlaceOfWidestGap(const Vector<int>& gaps) {
  // Needs at least two lines, which FindCrossing makes sure of. The first of equally wide gaps
  // wins.
  return static_cast<int>(std::max_element(gaps.begin(), gaps.end() - 1) - gaps.begin());
}

// Half way between the outermost lines whose gap is wide.
int MiddleOfGaps(const Vector<int>& gaps, int wide) {
  const int widest = PlaceOfWidestGap(gaps);
  Span lines{widest, widest};
  for (int line = 0; line < Count(gaps); ++line) {
    if (gaps[line] >= wide) lines = United(lines, {line, line});
  }
  return (lines.first + lines.last) / 2;
}

std::optional<PixelPoint> FindCrossing(const BlockGrid& grid, const BlockRegion& region, int64_t least_area) {
  if (region.box.area() - region.count <= least_area || region.box.width() < 2 || region.box.height() < 2)
    return std::nullopt;
  const Vector<int> row_gaps = LongestGaps({grid, region, Axis::kHorizontal});
  const Vector<int> column_gaps = LongestGaps({grid, region, Axis::kVertical});
  const int widest_in_column = column_gaps[PlaceOfWidestGap(column_gaps)];
  // The widest gaps of a row and of a column bound the empty rectangle to expect: 12 by 10 blocks
  // must beat the limit with 120.
  if (row_gaps[PlaceOfWidestGap(row_gaps)] * widest_in_column <= least_area) return std::nullopt;
  const int wide = std::max(widest_in_column - 2, 2);
  return PixelPoint{region.box.left + MiddleOfGaps(column_gaps, wide), region.box.top + MiddleOfGaps(row_gaps, wide)};
}

}  // namespace

bool RegionSplitter::SplitAll(int gain) {
  bool has_cut = false;
  // The count is read anew each time, so appended pieces get their turn as well.
  for (int index = 0; index < Count(regions_); ++index) has_cut |= SplitRegion(index, gain) > 0;
  return has_cut;
}

void RegionSplitter::CutQuadrants(int least_empty_area) {
  for (int index = 0; index < Count(regions_); ++index) {
    while (QuadrantCutRegion(index, least_empty_area)) {
    }
  }
}

// Cuts the pieces again too, and returns the area saved.
int64_t RegionSplitter::SplitRegion(int index, int gain) {
  int64_t saved = 0;
  // Indexes rather than references, because the list may move in memory as it grows.
  Vector<int> pieces{index};
  for (int next = 0; next < Count(pieces);) {
    BlockRegion& region = regions_[pieces[next]];
    const Cut between_rows = FindCut({grid_, region, Axis::kHorizontal}, gain);
    const Cut between_columns = FindCut({grid_, region, Axis::kVertical}, gain);
    // On equal gains the cut between rows is taken.
    const Cut& cut = between_rows.gain < between_columns.gain ? between_columns : between_rows;
    if (cut.gain < 0 || !HasRoomFor(1)) {
      ++next;
      continue;
    }
    saved += cut.gain;
    BlockRegion second = region;
    region.box = cut.first;
    second.box = cut.second;
    // Both counts go by the old id, so they come before AppendRegionPart renames the second piece.
    // `region` must not be used after that call, which may move the list.
    RecountRegion(grid_, region);
    RecountRegion(grid_, second);
    AppendRegionPart(second);
    if (Count(pieces) < kMaxPiecesAtOnce) pieces.push_back(Count(regions_) - 1);
  }
  return saved;
}

void RegionSplitter::AppendRegionPart(BlockRegion part) {
  RenameBlocks(grid_, part.box, part.id, next_id_);
  // Ids are not handed out again, even when a cut is taken back.
  part.id = next_id_++;
  regions_.push_back(part);
}

bool RegionSplitter::QuadrantCutRegion(int index, int least_empty_area) {
  // A copy, because the list grows below and the region may have to be restored.
  const BlockRegion whole = regions_[index];
  const auto crossing =
      FindCrossing(grid_, whole, std::max<int64_t>(least_empty_area, int64_t{4} * limits_.combine_gain));
  if (!crossing || !HasRoomFor(kRoomForQuadrants)) return false;

  const int count_before = Count(regions_);
  // A box of 400 blocks that falls into four quadrants of 60 saves 160.
  int64_t saved = whole.box.area();
  bool is_first = true;
  for (const Span rows : {Span{whole.box.top, crossing->y}, Span{crossing->y + 1, whole.box.bottom}}) {
    for (const Span columns : {Span{whole.box.left, crossing->x}, Span{crossing->x + 1, whole.box.right}}) {
      BlockRegion quadrant = whole;
      quadrant.box = {columns.first, rows.first, columns.last, rows.last};
      RecountRegion(grid_, quadrant);
      if (quadrant.count == 0) continue;
      saved -= quadrant.box.area();
      // Empty quadrants are skipped, so the first one with blocks takes the old place and keeps
      // the old id.
      if (std::exchange(is_first, false)) {
        regions_[index] = quadrant;
      } else {
        AppendRegionPart(quadrant);
      }
    }
  }
  // Fixed before the straight cuts, which append pieces of their own and already cut those again.
  const int count_with_quadrants = Count(regions_);
  saved += SplitRegion(index, limits_.split_gain);
  for (int quadrant = count_before; quadrant < count_with_quadrants; ++quadrant)
    saved += SplitRegion(quadrant, limits_.split_gain);
  // Each additional region has to earn its keep: three of them at a split gain of 50 need 150
  // blocks saved.
  if (saved >= int64_t{limits_.split_gain} * (Count(regions_) - count_before)) return true;

  // The piece at `index` kept the old id, so just the appended pieces have to be renamed back.
  for (const BlockRegion& piece : std::span(regions_).subspan(count_before))
    RenameBlocks(grid_, piece.box, piece.id, whole.id);
  regions_.resize(count_before);
  regions_[index] = whole;
  return false;
}

}  // namespace yelm
