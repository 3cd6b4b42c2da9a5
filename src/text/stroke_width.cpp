/*
 * Collects the lengths of black runs in four directions in one pass over the rows, and takes their
 * median from the running sums of a histogram. Row runs are counted as they are found. Columns and
 * both diagonals are followed by one set of counters, fed from the top row down, because a gap in
 * the rows is what tells them that a run has ended.
 */
#include "text/stroke_width.h"

#include <numeric>

#include "imaging/bitonal/run_painting.h"

namespace yelm {
namespace {

constexpr int kLongestCountedRun = 49;
using RunHistogram = std::array<int64_t, kLongestCountedRun + 1>;

// The runs that are under way in one direction, one for each line of that direction through the window.
class OpenRuns {
 public:
  OpenRuns(int lines, RunHistogram& histogram) : lengths_(lines), last_rows_(lines), histogram_(histogram) {}

  void AddBlack(int line, int row) {
    if (last_rows_[line] != row - 1) Close(line);
    ++lengths_[line];
    last_rows_[line] = row;
  }
  void CloseAll() {
    for (int line = 0; line < Count(lengths_); ++line) Close(line);
  }

 private:
  void Close(int line) {
    if (lengths_[line] > 0) ++histogram_[std::min(lengths_[line], kLongestCountedRun)];
    lengths_[line] = 0;
  }

  Vector<int> lengths_;
  Vector<int> last_rows_;
  RunHistogram& histogram_;
};

RunHistogram CountRuns(ImageView image, const Rect& window) {
  RunHistogram histogram{};
  const int diagonals = window.width() + window.height();
  const int first_falling = window.width();
  const int first_rising = first_falling + diagonals;
  OpenRuns open(first_rising + diagonals, histogram);
  const int end = window.right + 1;
  for (int y = 0; y < window.height(); ++y) {
    const uint8_t* row = image.row(window.top + y);
    for (int start = FindShadeInRow(row, window.left, end, Shade::kDark); start < end;) {
      const int stop = FindShadeInRow(row, start, end, Shade::kLight);
      ++histogram[std::min(stop - start, kLongestCountedRun)];
      for (int x = start - window.left; x < stop - window.left; ++x) {
        open.AddBlack(x, y);
        // Falling diagonals share x - y, rising ones x + y. Adding the height keeps the falling
        // index between 1 and width + height - 1, inside its own block of counters.
        open.AddBlack(first_falling + x + window.height() - y, y);
        open.AddBlack(first_rising + x + y, y);
      }
      start = FindShadeInRow(row, stop, end, Shade::kDark);
    }
  }
  open.CloseAll();
  return histogram;
}

}  // namespace

int MeasureStrokeWidth(ImageView image, const Rect& box) {
  const Rect window = box.ClippedTo(image.bounds().Grown(1, 1)).Grown(1, 1).ClippedTo(image.bounds());
  if (window.empty()) return 0;
  RunHistogram up_to = CountRuns(image, window);
  std::partial_sum(up_to.begin(), up_to.end(), up_to.begin());
  // A black pixel lies on four runs, so any black gives a total of at least 4 and a result above
  // 0. A bar 3 wide and 10 high has 37 runs: half is 18, and the sums 4, 8, 34 reach it at length
  // 3.
  return static_cast<int>(std::lower_bound(up_to.begin(), up_to.end(), up_to.back() / 2) - up_to.begin());
}

int MeasureStrokeWidth(const Component& component) {
  Image alone(component.box.size(), PixelFormat::kBitonal, {}, kWhite);
  PaintRunsBlack(component, alone, {component.box.left, component.box.top});
  return MeasureStrokeWidth(alone, alone.bounds());
}

}  // namespace yelm
