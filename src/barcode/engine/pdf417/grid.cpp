/*
 * Turns the models of a symbol's two sides into a grid of codewords and has its errors corrected.
 * Boundaries between columns are first predicted from both sides, then moved, column by column, to
 * where the pixels turn from light to dark. Codewords are read between the moved boundaries, so
 * the offsets must be found before the first codeword. Unreadable ones count as erasures, and too
 * many of them end the reading early.
 */
#include "barcode/engine/pdf417/grid.h"

#include "imaging/geometry/measures.h"

namespace yelm::engine {
namespace {

// From the pixels that are dark at each offset from a predicted boundary, in reading direction, the index at which
// the light end of one codeword gives way to the first bar of the next.
int FindBoundary(const Vector<int>& dark, int samples) {
  // Searching backwards gives the last of equally light offsets, the one nearest to the bar that
  // follows.
  const auto last_lightest = [&](auto end) {
    return std::min_element(std::make_reverse_iterator(end), dark.rend()).base() - 1;
  };
  auto lightest = last_lightest(dark.end());
  auto darkest = std::ranges::max_element(dark);
  // A bar found before the gap belongs to the codeword being left. The purer of the two extremes
  // is kept and the other sought again on its proper side. With 10 samples and counts 9 2 0 3 8,
  // the gap at index 2 is fully light while the bar at 0 misses one, so the bar is sought from 2
  // on and found at 4, and the boundary is 3.
  if (darkest < lightest) {
    if (*lightest < samples - *darkest) {
      darkest = std::max_element(lightest, dark.end());
    } else {
      lightest = last_lightest(darkest + 1);
    }
  }
  return static_cast<int>((lightest - dark.begin()) + (darkest - dark.begin())) / 2;
}

// Rows count from 1. Boundary 0 is where the left indicator begins, so data column n begins at boundary n.
class GridReader {
 public:
  // Refers to both models, which must outlive the reader. Later members are computed from earlier
  // ones, so the order of declaration matters.
  GridReader(const OKU_GrayView& view, const CodewordPatterns& patterns, const GridSide& left, const GridSide& right)
      : view_(view),
        patterns_(patterns),
        left_(left.model),
        right_(right.model),
        last_boundary_(left_.columns + 1),
        width_gain_((right.top_codeword_width - left.top_codeword_width) / 2),
        offsets_(last_boundary_ + 1) {}

  // A model fitted to chance matches may lie anywhere.
  bool IsNearImage() const {
    const int margin = std::max(view_.width(), view_.height());
    return std::ranges::all_of(
        std::array{left_.Top(), left_.Bottom(), right_.Top(), right_.Bottom()}, [&](Point corner) {
          return view_.bounds().Grown(margin, margin).Contains(ToCoordinate(corner.x), ToCoordinate(corner.y));
        });
  }

  void OKU_FindColumnOffsets() {
    double row_lengths = 0;
    for (int row = 1; row <= left_.rows; ++row)
      row_lengths += ComputePointDistance(left_.PointOfRow(row), right_.PointOfRow(row));
    // A sixth of the mean codeword width keeps the search away from the neighbouring boundaries.
    // Rows of 300 pixels with 4 columns hold 5 codewords of 60, the left indicator included, so
    // the reach is 10.
    const int reach = ToCoordinate(row_lengths / (left_.rows * last_boundary_) / 6);
    for (int boundary = 1; boundary <= last_boundary_; ++boundary) {
      const Point top = Predicted(1, boundary);
      const Point down = Predicted(left_.rows, boundary) - top;
      // At least one step, as the loop below divides by it.
      const int steps = std::max(ToCoordinate(std::abs(PositionOf(left_.heading, down))), 1);
      Vector<int> dark(2 * reach + 1);
      for (int step = 0; step <= steps; ++step) {
        for (int offset = -reach; offset <= reach; ++offset) {
          dark[offset + reach] += view_.Level(Advanced(top + down * step / steps, offset)) < left_.threshold ? 1 : 0;
        }
      }
      offsets_[boundary] = FindBoundary(dark, steps + 1) - reach;
    }
  }

  // Measures bars and spaces first and falls back on sampling modules. Matching within the row's
  // own cluster keeps out values picked up from the rows next to it.
  std::optional<int> ReadCodeword(int row, int column, int ink_spread) {
    const Span values = ValuesOfCluster((row - 1) % kClusters);
    const SampledSegment predicted{Boundary(row, column), Boundary(row, column + 1), ThresholdAt(column),
                                   ThresholdAt(column + 1)};
    const std::optional<SampledSegment> located = OKU_LocateCodeword(view_, left_.heading, predicted, runs_);
    if (!located) return patterns_.OKU_SamplePdf417Modules(view_, predicted, values);

    // Lines one pixel to either side may avoid damage on the middle one. They must show exactly a
    // codeword's elements, while the middle one may show more.
    for (const int aside : {0, -1, 1}) {
      const auto shifted = [&](PixelPoint at) { return ToPixel(ToPoint(at) + PointAt(left_.heading, aside, 0)); };
      OKU_SampleLine(view_,
                     {shifted(located->from), shifted(located->to), located->from_threshold, located->to_threshold},
                     Specks::kKeep, runs_);
      if (Count(runs_) < kCodewordElements || (aside != 0 && Count(runs_) > kCodewordElements)) continue;
      if (const std::optional<int> value = patterns_.OKU_MatchPdf417Codeword(runs_, values, ink_spread)) return value;
    }
    return patterns_.OKU_SamplePdf417Modules(view_, *located, values);
  }

 private:
  // The codewords of a row grow evenly from one side's width to the other's.
  Point Predicted(int row, int boundary) const {
    // The correction vanishes at both ends. With 3 columns, a row of 400 pixels and codewords of
    // 90 pixels on the left and 110 on the right, the gain is 10 and boundary 2 falls at 190
    // instead of 200.
    const Point first = left_.PointOfRow(row);
    const Point along = right_.PointOfRow(row) - first;
    const double length = std::max(std::abs(DepthOf(left_.heading, along)), 1.0);
    const double share = static_cast<double>(boundary) / last_boundary_;
    return first + along * (share - width_gain_ * boundary * (1 - share) / length);
  }
  PixelPoint Advanced(Point point, int offset) const {
    return NearestPixel(point + PointAt(left_.heading, 0, SignOf(left_.heading) * offset));
  }
  PixelPoint Boundary(int row, int boundary) const { return Advanced(Predicted(row, boundary), offsets_[boundary]); }
  int ThresholdAt(int boundary) const {
    return left_.threshold + (right_.threshold - left_.threshold) * boundary / last_boundary_;
  }

  const OKU_GrayView& view_;
  const CodewordPatterns& patterns_;
  const OKU_RowModel& left_;
  const OKU_RowModel& right_;
  int last_boundary_;
  double width_gain_;
  Vector<int> offsets_;  // in reading direction, from each predicted boundary to the printed one
  Vector<int> runs_;
};

}  // namespace

std::optional<Vector<int>> OKU_ReadCodewordGrid(const OKU_GrayView& view, const CodewordPatterns& patterns,
                                                const GridSide& left, const GridSide& right, int ink_spread) {
  GridReader reader(view, patterns, left, right);
  if (!reader.IsNearImage()) return std::nullopt;
  reader.OKU_FindColumnOffsets();

  // The sides may disagree on the level, so the higher one sets the limit: level 2 allows 3
  // erasures, level 5 allows 31.
  const int most_erasures = CorrectableErrorsOf(std::max(left.model.level, right.model.level));
  Vector<int> codewords;
  int erasures = 0;
  for (int row = 1; row <= left.model.rows; ++row) {
    for (int column = 1; column <= left.model.columns; ++column) {
      const std::optional<int> value = reader.ReadCodeword(row, column, ink_spread);
      if (!value && ++erasures > most_erasures) return std::nullopt;
      // The remainder drops the cluster, which values carry in multiples of 929. An unread
      // codeword is entered as 0 to keep the later ones in their places.
      codewords.push_back(value.value_or(0) % kCodewordValues);
    }
  }
  // The codewords are passed by value, so a second try with the right side's level starts from the
  // same readings.
  std::optional<Vector<int>> data = OKU_CorrectCodewords(codewords, left.model.level, erasures);
  if (data || right.model.level == left.model.level) return data;
  return OKU_CorrectCodewords(codewords, right.model.level, erasures);
}

}  // namespace yelm::engine
