/*
 * Fits a cell's box to the black pixels near it, using counts per row and per column. Run takes
 * three steps that feed each other: rough rows over the window's width, columns within those rows,
 * then the rows again within those columns. An edge that starts in ink is followed outwards until
 * the ink thins; one that starts in white moves inwards to the ink. The two public fitters differ
 * in how far the edges may go and in what becomes of ink that runs on to the right.
 */
#include "readers/cells/ink_fit.h"

#include "imaging/bitonal/black_counts.h"

namespace yelm {
namespace {

constexpr int kMaxRows = 256;

// How far beyond its box a cell looks, in pixels.
struct InkReach {
  int rows = 0;
  int left = 0;
  int right = 0;
  int max_width = 0;
  bool follows_ink_to_limit = false;  // on the right; else the edge stays when the ink does not end
};

// Black pixels in each row or column of a box, and 0 beyond it.
class BlackProfile {
 public:
  static BlackProfile OfRows(ImageView band, const Rect& box) {
    return {CountBlackPixelsPerRow(band, box), std::max(box.top, 0)};
  }
  static BlackProfile OfColumns(ImageView band, const Rect& box) {
    return {CountBlackPixelsPerColumn(band, box), std::max(box.left, 0)};
  }

  // Positions outside the box read as 0, so the walks below need no bounds checks of their own.
  int operator[](int at) const { return at >= first_ && at - first_ < Count(counts_) ? counts_[at - first_] : 0; }

  // Both walk by `step`, 1 or -1, and stop at `limit` at the latest.
  int FirstAbove(int level, int from, int limit, int step) const {
    while ((limit - from) * step > 0 && (*this)[from] <= level) from += step;
    return from;
  }
  int FirstUpTo(int level, int from, int limit, int step) const {
    while ((limit - from) * step > 0 && (*this)[from] > level) from += step;
    return from;
  }
  // The last of the positions from `from` to `limit` that all reach the level; the one before `from` if none does.
  int LastReaching(int level, int from, int limit, int step) const {
    // The walk may pass `limit` by one step so that `limit` itself is tested. From 10 to 12, with
    // all three reaching the level, it stops at 13 and gives 12; if 10 fails it gives 9.
    return FirstUpTo(level - 1, from, limit + step, step) - step;
  }

 private:
  BlackProfile(Vector<int> counts, int first) : counts_(std::move(counts)), first_(first) {}

  Vector<int> counts_;
  int first_;
};

class InkFit {
 public:
  InkFit(ImageView band, const InkSearch& search, const InkReach& reach, const Rect& window)
      : band_(band),
        search_(search),
        reach_(reach),
        window_(window),
        rows_(window.Grown(0, reach.rows).rows().ClippedTo(band.bounds().rows())) {}

  std::optional<Rect> Run() const {
    // Too many rows to measure: the window comes back unchanged and the cell counts as filled.
    if (rows_.length() > kMaxRows) return window_;
    const Span rough = FindRows();
    if (rough.first >= rough.last || rough.length() < TruncToInt(3 * search_.unit)) return std::nullopt;
    const std::optional<Span> columns = FindColumns(rough);
    if (!columns) return std::nullopt;
    const Span rows = SettleRows(rough, *columns);
    return Rect{columns->first, rows.first, columns->last, rows.last};
  }

 private:
  BlackProfile RowProfile(Span columns) const {
    return BlackProfile::OfRows(band_, {columns.first, rows_.first, columns.last, rows_.last});
  }
  bool IsInk(int count) const { return count > search_.level; }
  // With level 3, a count of 20 gives 10 and a count of 5 gives 3, so faint ink does not lower the
  // bar below the level.
  int HalfOf(int count) const { return std::max(search_.level, count / 2); }
  // Outwards from a position in the ink to where that has fallen to half.
  int EndOfInk(const BlackProfile& profile, int from, int limit, int step) const {
    return profile.FirstUpTo(HalfOf(profile[from]), from, limit, step);
  }

  Span FindRows() const {
    const BlackProfile profile = RowProfile(window_.columns());
    int bottom = window_.bottom;
    if (!IsInk(profile[bottom])) {
      // Without any ink this ends at rows_.first - 1, above the top found below, and Run takes
      // such a span as empty.
      bottom = profile.FirstAbove(search_.level, bottom, rows_.first - 1, -1);
    } else if (const int end = EndOfInk(profile, bottom, rows_.last, 1); end < rows_.last) {
      bottom = end;
    }
    // The bottom stays put when its ink does not end before the limit; the top follows the ink as
    // far as rows_.first.
    const int top = IsInk(profile[window_.top]) ? EndOfInk(profile, window_.top, rows_.first, -1)
                                                : profile.FirstAbove(search_.level, window_.top, bottom, 1);
    return {std::max(top, rows_.first), bottom};
  }

  std::optional<Span> FindColumns(Span rows) const {
    const Span limits = Span{window_.left - reach_.left, window_.right + reach_.right}.ClippedTo(search_.columns);
    const BlackProfile profile = BlackProfile::OfColumns(band_, {limits.first, rows.first, limits.last, rows.last});
    int right = window_.right;
    if (!IsInk(profile[right])) {
      right = profile.FirstAbove(search_.level, right, limits.first, -1);
    } else if (const int end = EndOfInk(profile, right, limits.last, 1);
               end < limits.last || reach_.follows_ink_to_limit) {
      right = end;
    }

    // The left edge is sought from seven units left of the right one, so the right must be settled
    // first: at unit 4 and right 100 the walk starts at column 72.
    const int start = std::max(search_.columns.first, ToPixel(right - 7 * search_.unit));
    int left = window_.left;
    if (!IsInk(profile[start])) {
      left = std::max(profile.FirstAbove(search_.level, start, right, 1), limits.first);
    } else if (const int end = EndOfInk(profile, start, limits.first, -1); end > limits.first) {
      left = end;
    }

    const int width = right - left + 1;
    if (left >= right || width < ToPixel(2 * search_.unit)) return std::nullopt;
    // Too wide, and no blacker just inside the left edge than just inside the right: the surplus
    // is cut off on the left, at unit 4 down to 29 columns.
    if (width > reach_.max_width && profile[left + 1] <= profile[right - 1]) left = right - ToPixel(7 * search_.unit);
    return Span{left, right};
  }

  // A mark that falls short of one of the lines only is probably a low one that touches something at the other.
  Span SettleRows(Span rough, Span columns) const {
    const BlackProfile profile = RowProfile(columns);
    const int top = profile.LastReaching(HalfOf(profile[rough.first + 1]), rough.first, rows_.first, -1);
    const int bottom = profile.LastReaching(HalfOf(profile[rough.last - 1]), rough.last, rows_.last, 1);
    const int below_top = top - window_.top;
    const int above_bottom = window_.bottom - bottom;
    const double far = 2 * search_.unit;
    if (below_top > far && above_bottom < far) {
      // The bottom is sought afresh from near the top. With 10 black pixels in row top + 2, the
      // mark ends where the run of rows with 5 or more does.
      return {top, profile.LastReaching(profile[top + 2] / 2, rough.first + 3, bottom, 1)};
    }
    if (below_top < far && above_bottom > far) {
      return {profile.LastReaching(profile[bottom - 2] / 2, bottom - 3, rows_.first, -1), bottom};
    }
    const double near = search_.unit / 2;
    // An edge more than half a unit inside the window goes back to the window's own: at unit 4 a
    // shortfall of 3 rows does, one of 2 stays.
    return {below_top > near ? window_.top : top, above_bottom > near ? window_.bottom : bottom};
  }

  ImageView band_;
  const InkSearch& search_;
  const InkReach& reach_;
  Rect window_;
  Span rows_;
};

void FitCell(ImageView band, const InkSearch& search, const InkReach& reach, PitchCell& cell) {
  const std::optional<Rect> ink = InkFit(band, search, reach, cell.box).Run();
  cell.empty = !ink;
  cell.box = ink.value_or(cell.box);
}

}  // namespace

void FitCellBoxToInk(ImageView band, const InkSearch& search, PitchCell& cell) {
  const int margin = ToPixel(1.5 * search.unit);
  FitCell(band, search, {margin, 2 * margin, 2 * margin, ToPixel(8 * search.unit), false}, cell);
}

void FitMicrCellToInk(ImageView band, const InkSearch& search, PitchCell& cell) {
  const double unit = search.unit;
  FitCell(band, search, {TruncToInt(unit / 2), ToPixel(3 * unit), ToPixel(2 * unit), ToPixel(8 * unit) + 1, true},
          cell);
}

}  // namespace yelm
