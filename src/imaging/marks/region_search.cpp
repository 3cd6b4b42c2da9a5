/*
 * Locates marks in three independent ways. The bounding box unites the boxes of the black runs. A
 * region is split by collecting one box for each of its rows or columns, trying the empty lines
 * that have marks on both sides, and keeping the cut that leaves most area outside the two boxes.
 * Dotted and dashed lines are recognised row by row from the lengths of runs and gaps, and
 * recorded in a coarse map of cells; the column pass turns image and map and reuses the row pass.
 */
#include "imaging/marks/region_search.h"

#include "core/arithmetic.h"
#include "imaging/marks/flood.h"
#include "imaging/turning/quarter_turns.h"

namespace yelm {
namespace {

constexpr int kCellSide = 8;       // pixels
constexpr int kShortSequence = 8;  // runs
// In 200ths of an inch.
constexpr int kLeadInGap = 50;
constexpr int kLongRun = 30;
constexpr int kWideGap = 20;

// An empty box adds nothing, so a default Rect can start a union.
Rect Joined(const Rect& a, const Rect& b) { return a.empty() ? b : b.empty() ? a : a.UnitedWith(b); }

// The box of the marks in each column, or each row, of the region.
Vector<Rect> MarksInLines(ImageView marks, const Rect& region, Axis axis) {
  const bool columns = axis == Axis::kHorizontal;
  Vector<Rect> lines(columns ? region.width() : region.height());
  for (int y = region.top; y <= region.bottom; ++y) {
    for (int x = region.left; x <= region.right; ++x) {
      Rect& line = lines[columns ? x - region.left : y - region.top];
      if (marks.row(y)[x] == kGrouped) line = Joined(line, {x, y, x, y});
    }
  }
  return lines;
}

// from_here[i] unites line i and those after it, `before` the lines ahead of i, so a cut costs no
// new scan. The empty lines of one gap give the same two boxes. In a region of 100 pixels, boxes
// of 30 and 20 leave 50 free.
std::optional<RegionSplit> BestSplit(const Vector<Rect>& lines, int64_t region_area, int64_t free_area_to_beat) {
  Vector<Rect> from_here(lines.size() + 1);
  for (int i = Count(lines) - 1; i >= 0; --i) from_here[i] = Joined(lines[i], from_here[i + 1]);
  std::optional<RegionSplit> best;
  Rect before;
  for (int i = 0; i < Count(lines); before = Joined(before, lines[i++])) {
    if (!lines[i].empty() || before.empty() || from_here[i].empty()) continue;
    const int64_t free_area = region_area - before.area() - from_here[i].area();
    if (free_area > (best ? best->free_area : free_area_to_beat)) best = {before, from_here[i], free_area};
  }
  return best;
}

// A sequence starts at a run after a wide gap, measured from the left edge for the first run. At
// 300 dpi that gap exceeds 75 pixels; runs under 45 pixels with gaps under 30 then carry it on. A
// long run, or a gap in between, drops the count to 0 until the next wide gap.
void MarkSequencesInRow(const uint8_t* row, int width, int dpi, uint8_t* cells) {
  const auto pixels = [dpi](int length) { return MulDiv(dpi, length, 200); };
  int previous_end = 0;
  int start = 0;
  int runs = 0;
  ForEachBlackRun(row, width, [&](Span run) {
    const int gap = run.first - previous_end;
    previous_end = run.last + 1;
    const bool begins = gap > pixels(kLeadInGap);
    const bool continues = runs > 0 && gap < pixels(kWideGap);
    if (begins) start = run.first;
    runs = run.length() >= pixels(kLongRun) ? 0 : begins ? 1 : continues ? runs + 1 : 0;
    // From the ninth run on, filling goes back to the start of the sequence and so takes in the
    // first eight runs.
    if (runs > kShortSequence) std::fill(cells + start / kCellSide, cells + run.last / kCellSide + 1, kMarked);
  });
}

}  // namespace

Rect FindBlackBoundingBox(ImageView image) {
  Rect box;
  for (int y = 0; y < image.height(); ++y) {
    ForEachBlackRun(image.row(y), image.width(), [&](Span run) { box = Joined(box, {run.first, y, run.last, y}); });
  }
  return box;
}

std::optional<RegionSplit> SplitMarkedRegion(ImageView marks, Rect region, int min_free_area) {
  region = region.ClippedTo(marks.bounds());
  if (region.empty()) return std::nullopt;
  const auto by_rows = BestSplit(MarksInLines(marks, region, Axis::kVertical), region.area(), min_free_area);
  // Columns must beat the best cut between rows, so a tie goes to the rows.
  const auto by_columns = BestSplit(MarksInLines(marks, region, Axis::kHorizontal), region.area(),
                                    by_rows ? by_rows->free_area : min_free_area);
  return by_columns ? by_columns : by_rows;
}

Status MarkShortRunSequencesInRows(ImageView image, Image& cells) {
  const Size size{DivideRoundingUp(image.width(), kCellSide) + 1, DivideRoundingUp(image.height(), kCellSide) + 1};
  if (cells.empty()) cells = Image(size, PixelFormat::kGray, image.resolution());
  if (!image.is_bitonal() || !cells.is_gray() || cells.size() != size) return kInvalidParameter;
  for (int y = 0; y < image.height(); ++y) {
    // Eight image rows share a row of cells. Cells are only ever set here, so marks from earlier
    // calls stay.
    MarkSequencesInRow(image.row(y), image.width(), image.x_dpi(), cells.row(y / kCellSide));
  }
  return kOk;
}

Status MarkShortRunSequencesInColumns(ImageView image, Image& cells) {
  // The work is done on a turned map, so `cells` keeps its contents if the row pass fails.
  Image transposed = RotateQuarterAndFlip(cells);
  YELM_TRY(MarkShortRunSequencesInRows(RotateQuarterAndFlip(image), transposed));
  cells = RotateQuarterAndFlip(transposed);
  return kOk;
}

}  // namespace yelm
