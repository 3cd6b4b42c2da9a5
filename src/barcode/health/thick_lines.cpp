#include "barcode/health/thick_lines.h"

#include <cstdlib>

#include "core/arithmetic.h"
#include "imaging/bitonal/runs.h"
#include "imaging/color/conversions.h"
#include "imaging/turning/quarter_turns.h"

namespace yelm {
namespace {

// Specks and scratches may cut a line, or the white between the two, into this many pieces.
constexpr int kMostPieces = 3;
constexpr int kFarthestNeighbour = 3;  // rows

// Where a row crosses the lines: the first and last column of one, then of the other. 0 stands for none.
struct Crossing {
  std::array<int, 4> columns{};

  bool exists() const { return columns[0] > 0; }
  Span line(int index) const { return {columns[2 * index], columns[2 * index + 1]}; }
  int space() const { return columns[2] - columns[1]; }
};

// Pixels along a row. The tolerances are not included.
struct Expectation {
  int64_t width;
  int64_t width_tolerance;
  int64_t space;
  int64_t space_tolerance;

  bool HasWidth(Span line) const { return std::abs(line.length() - width) < width_tolerance; }
  bool IsMetBy(const Crossing& crossing, int largest_difference) const {
    return HasWidth(crossing.line(0)) && HasWidth(crossing.line(1)) &&
           std::abs(crossing.space() - space) < space_tolerance &&
           std::abs(crossing.line(1).length() - crossing.line(0).length()) < largest_difference;
  }
  int64_t DeviationOf(const Crossing& crossing) const {
    return std::abs(crossing.line(0).length() - width) + std::abs(crossing.line(1).length() - width) +
           std::abs(crossing.space() - space);
  }
};

// The upper of two middle values; 0 of none.
int MedianOf(Vector<int> values) {
  if (values.empty()) return 0;
  const auto middle = values.begin() + Count(values) / 2;
  std::ranges::nth_element(values, middle);
  return *middle;
}

class LineSearch {
 public:
  // Of a bitonal image in which the lines rise to the right.
  LineSearch(const HealthSettings& settings, ShadeRuns black, int page_dpi, int row_dpi)
      : settings_(settings),
        black_(std::move(black)),
        dpi_(page_dpi),
        rows_{row_dpi / 4 + 1, black_.image_size.height - row_dpi / 4 - 1},
        nominal_width_(Scaled(settings.ThickLineWidth)),
        tolerance_(Scaled(settings.Delta)) {}

  int tolerance() const { return tolerance_; }

  // Gives each row its crossing, and returns the width of the lines.
  int FindCrossings(Vector<Crossing>& crossings) const {
    const int typical = TypicalRunLength();
    if (typical <= 0) return 0;
    const int nominal_space_tolerance = MulDiv(settings_.ThickLineGap, tolerance_, settings_.ThickLineWidth);
    const int64_t space_tolerance = MulDiv(typical, nominal_space_tolerance, nominal_width_);
    const Expectation loose{typical, 2 * tolerance_, MulDiv(typical, Scaled(settings_.ThickLineGap), nominal_width_),
                            2 * space_tolerance};
    Vector<int> widths;
    Vector<int> spaces;
    for (int y = rows_.first; y <= rows_.last; ++y) {
      const Crossing& crossing = crossings[y] = BestCrossing(black_.InRow(y), loose);
      if (!crossing.exists()) continue;
      widths.insert(widths.end(), {crossing.line(0).length(), crossing.line(1).length()});
      spaces.push_back(crossing.space());
    }
    const Expectation strict{MedianOf(widths), tolerance_, MedianOf(spaces), space_tolerance};
    std::ranges::replace_if(
        crossings, [&](const Crossing& crossing) { return !strict.IsMetBy(crossing, tolerance_ / 2); }, Crossing());
    return static_cast<int>(strict.width);
  }

 private:
  using Runs = std::span<const Run>;

  int Scaled(int length) const { return ScaleToResolution(length, dpi_, kHealthReferenceDpi); }

  int TypicalRunLength() const {
    const Span lengths{nominal_width_ / 2 + 1, 2 * nominal_width_ - 1};
    Vector<int> plausible;
    for (const Run& run : black_.runs) {
      const bool is_inside =
          run.first > dpi_ / 2 && run.last < black_.image_size.width - dpi_ / 2 && rows_.Contains(run.row);
      if (is_inside && lengths.Contains(run.length())) plausible.push_back(run.length());
    }
    return MedianOf(std::move(plausible));
  }

  bool IsCandidate(const Run& run) const {
    return run.length() < 2 * nominal_width_ && run.first > 1 && run.last < black_.image_size.width - 2;
  }

  // Calls `visit` with the columns of each line that can start with the first run, and with the runs behind that line.
  void ForEachLine(Runs runs, const Expectation& expected, auto visit) const {
    if (!IsCandidate(runs.front())) return;
    int white = 0;
    for (int last = 0; last < std::min(kMostPieces, Count(runs)); ++last) {
      if (last > 0) white += runs[last].first - runs[last - 1].last;
      const Span line{runs.front().first, runs[last].last};
      if (IsCandidate(runs[last]) && expected.HasWidth(line) && white * 100 / line.length() < settings_.GapThrBlack) {
        visit(line, runs.subspan(last + 1));
      }
    }
  }

  Crossing BestCrossing(Runs runs, const Expectation& expected) const {
    Crossing best;
    const auto consider = [&](const Crossing& crossing, int black_between) {
      if (black_between * 100 / crossing.space() >= settings_.GapThrWhite || !expected.IsMetBy(crossing, tolerance_))
        return;
      if (!best.exists() || expected.DeviationOf(crossing) < expected.DeviationOf(best)) best = crossing;
    };
    for (; !runs.empty(); runs = runs.subspan(1)) {
      ForEachLine(runs, expected, [&](Span first, Runs behind) {
        int black_between = 0;
        for (int skipped = 0; skipped < std::min(kMostPieces, Count(behind)); ++skipped) {
          ForEachLine(behind.subspan(skipped), expected, [&](Span second, Runs /*rest*/) {
            consider({{first.first, first.last, second.first, second.last}}, black_between);
          });
          black_between += behind[skipped].length() - 1;
        }
      });
    }
    return best;
  }

  const HealthSettings& settings_;
  ShadeRuns black_;
  int dpi_;
  Span rows_;  // a quarter inch from the top and the bottom
  int nominal_width_;
  int tolerance_;
};

// Whether an edge goes on, one column to the left for each row down, to near rows on both sides.
bool IsEdgePointContinuous(std::span<const Crossing> crossings, int edge, int y, int tolerance) {
  const auto continues = [&](int direction) {
    for (int rows = 1; rows <= kFarthestNeighbour && Span{0, Count(crossings) - 1}.Contains(y + direction * rows);
         ++rows) {
      const int column = crossings[y + direction * rows].columns[edge];
      if (column > 0) return std::abs(column + direction * rows - crossings[y].columns[edge]) < tolerance;
    }
    return false;
  };
  return continues(-1) && continues(1);
}

// A point that is not also takes those to its right with it.
Vector<Crossing> ContinuousPoints(const Vector<Crossing>& crossings, int tolerance) {
  Vector<Crossing> kept(crossings.size());
  for (int y = 0; y < Count(crossings); ++y) {
    for (int edge = 0; edge < 4 && crossings[y].exists() && IsEdgePointContinuous(crossings, edge, y, tolerance);
         ++edge) {
      kept[y].columns[edge] = crossings[y].columns[edge];
    }
  }
  return kept;
}

// A row of the turned image is a column of the page.
void TakeTurnedEdges(const Vector<Crossing>& crossings, int page_height, ThickLines& lines) {
  for (int x = 0; x < Count(crossings); ++x) {
    for (int edge = 0; edge < 4; ++edge) {
      const int column = crossings[x].columns[3 - edge];
      if (column > 0) lines.edges[edge].push_back({x, page_height - 1 - column});
    }
  }
}

// Columns that meet the first or last row of a line show its end, and not its edges.
void TakeUprightEdges(const Vector<Crossing>& crossings, int line, int page_width, ThickLines& lines) {
  Vector<Span> covered(page_width);
  Span all;
  const auto extend = [](Span& rows, int y) { rows = {rows.empty() ? y : rows.first, y}; };
  for (int y = 0; y < Count(crossings); ++y) {
    const Span columns = crossings[y].line(line);
    if (columns.last == 0) continue;
    extend(all, y);
    for (int x = columns.first; x <= columns.last; ++x) extend(covered[x], y);
  }
  for (int x = 0; x < page_width; ++x) {
    if (covered[x].empty() || covered[x].first == all.first || covered[x].last == all.last) continue;
    lines.edges[2 * line].push_back({x, covered[x].first});
    lines.edges[2 * line + 1].push_back({x, covered[x].last});
  }
}

}  // namespace

Result<ThickLines> FindHealthTargetLines(const HealthSettings& settings, ImageView image, uint8_t threshold,
                                         bool portrait) {
  Image bitonal = ThresholdImage(image, threshold);
  if (portrait) bitonal = RotateImage270(bitonal);
  YELM_ASSIGN(ShadeRuns black, BuildRuns(bitonal, Shade::kDark));
  const LineSearch search(settings, std::move(black), image.x_dpi(), bitonal.y_dpi());
  Vector<Crossing> crossings(bitonal.height());
  ThickLines lines{.width = search.FindCrossings(crossings)};
  crossings = ContinuousPoints(crossings, search.tolerance());
  if (portrait) {
    TakeTurnedEdges(crossings, image.height(), lines);
  } else {
    for (const int line : {0, 1}) TakeUprightEdges(crossings, line, image.width(), lines);
  }
  return lines;
}

}  // namespace yelm
