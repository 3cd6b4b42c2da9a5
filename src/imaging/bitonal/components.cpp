/*
 * Groups the runs of a bitonal image into connected components, and measures, compares and removes
 * these. The runs must be sorted by row and from left to right; ChainTouchingRuns joins those that
 * touch from one row to the next, and ExtractRunComponents collects each chain, beginning at its
 * tail. The measures work on the runs and box of a component, and CountComponentCrossings needs
 * the image as well. RemoveComponentsBySize combines finding, DirtRule and painting.
 */
#include "imaging/bitonal/components.h"

#include <cmath>

#include "core/arithmetic.h"
#include "imaging/bitonal/run_painting.h"

namespace yelm {
namespace {

constexpr int kNoRun = -1;

// Disjoint sets of runs. Each keeps its runs in a chain, and the chains decide the order of components and their runs.
class RunChains {
 public:
  explicit RunChains(int run_count) : links_(run_count) {
    for (int run = 0; run < run_count; ++run) links_[run] = {.set = run, .tail = run};
  }

  int SetOf(int run) const { return links_[run].set; }
  int LengthOf(int set) const { return links_[set].length; }
  // A chain has one tail, so a scan over the runs meets each set once.
  bool IsTail(int run) const { return links_[SetOf(run)].tail == run; }
  int Previous(int run) const { return links_[run].previous; }

  // A set is named after the run at the head of its chain.
  void Append(int set, int absorbed) {
    // Renaming comes before linking, as it stops where the absorbed head has no predecessor yet.
    for (int run = links_[absorbed].tail; run != kNoRun; run = Previous(run)) links_[run].set = set;
    // Puts the absorbed chain behind the other: when 0, 1 absorbs 2, 3, the walk from the tail
    // gives 3, 2, 1, 0.
    links_[absorbed].previous = links_[set].tail;
    links_[set].tail = links_[absorbed].tail;
    links_[set].length += links_[absorbed].length;
  }

  // Only the shorter chain is renamed, which keeps the whole labelling nearly linear.
  void Join(int set, int other) {
    if (set == other) return;
    if (LengthOf(other) > LengthOf(set)) std::swap(set, other);
    Append(set, other);
  }

 private:
  struct Link {
    int set = 0;
    int previous = kNoRun;
    int tail = 0;    // of the set that this run heads
    int length = 1;  // likewise
  };
  Vector<Link> links_;
};

// Sweeps each row together with the one above. The list must not be empty, and row_starts needs an
// entry after the last row, to mark its end.
RunChains ChainTouchingRuns(const ShadeRuns& list, Connectivity connectivity) {
  // With a reach of 1, a run that ends at column 4 touches one that starts at column 5 of the next
  // row; with 0 it does not.
  const int reach = connectivity == Connectivity::kEight ? 1 : 0;
  const Vector<Run>& runs = list.runs;
  RunChains chains(Count(runs));
  for (int y = runs.front().row + 1; y <= runs.back().row; ++y) {
    const int row_start = list.row_starts[y];
    // Moves only forward within a row, since a run that lies left of the current one lies left of
    // the later ones too. It stays on a touching run, which the next run may touch as well.
    int leftmost = list.row_starts[y - 1];
    for (int run = row_start; run < list.row_starts[y + 1]; ++run) {
      while (leftmost < row_start && runs[leftmost].last + reach < runs[run].first) ++leftmost;
      for (int above = leftmost; above < row_start && runs[above].first <= runs[run].last + reach; ++above) {
        if (above == leftmost) {
          // The new run is still a set of its own here, so no lengths need comparing.
          chains.Append(chains.SetOf(above), run);
        } else {
          // A further run above may belong to another set, as when the two arms of a U meet in its
          // bottom row.
          chains.Join(chains.SetOf(run), chains.SetOf(above));
        }
      }
    }
  }
  return chains;
}

Rect BoxOf(Run run) { return {run.first, run.row, run.last, run.row}; }

Component CollectChain(const Vector<Run>& runs, const RunChains& chains, int tail, int label) {
  // The chain's length gives the number of steps, so the walk ends at the head.
  Component component{
      .box = BoxOf(runs[tail]), .label = label, .runs = Vector<Run>(chains.LengthOf(chains.SetOf(tail)))};
  int index = tail;
  for (Run& run : component.runs) {
    run = runs[index];
    component.box = component.box.UnitedWith(BoxOf(run));
    component.pixelCount += run.length();
    index = chains.Previous(index);
  }
  return component;
}

// `pixels` has the count of each row or each column, and `length` is how many a full one holds.
bool HasFrameProfile(const Vector<int>& pixels, int length) {
  const int count = Count(pixels);
  const auto any_above = [&](int begin, int end, int limit) {
    return std::any_of(pixels.begin() + begin, pixels.begin() + end, [&](int sum) { return sum > limit; });
  };
  // With 100 rows and a length of 100, some row of 0 to 19 and some row of 80 to 99 must exceed
  // 90, and none of 25 to 75 may exceed 33. Fewer than five rows or columns fail.
  const int nearly_full = 9 * length / 10;
  return any_above(0, count / 5, nearly_full) && any_above(4 * count / 5, count, nearly_full) &&
         !any_above(count / 4, 3 * count / 4 + 1, length / 3);
}

int CountAbove(const Vector<int>& counts, int limit) {
  return static_cast<int>(std::count_if(counts.begin(), counts.end(), [&](int count) { return count > limit; }));
}

// Of the numbers from 1 to `last`.
double SumOfSquares(double last) { return last * (last + 1) * (2 * last + 1) / 6; }

}  // namespace

ComponentSet ExtractRunComponents(const ShadeRuns& runs, const ComponentOptions& options) {
  if (runs.runs.empty()) return {};
  const RunChains chains = ChainTouchingRuns(runs, options.connectivity);
  // A row of 5 pixels holds at most 3 separate runs, hence half of width + 1.
  const int most_possible = MulDiv(runs.image_size.width + 1, runs.image_size.height, 2);
  const int label_limit = std::min({options.max_components, most_possible, Count(runs.runs)});
  ComponentSet components;
  int label = options.first_label;
  for (int run = Count(runs.runs) - 1; run >= 0 && label < label_limit; --run) {
    if (chains.IsTail(run)) components.push_back(CollectChain(runs.runs, chains, run, label++));
  }
  return components;
}

Result<ComponentSet> FindComponentsInRect(ImageView image, const Rect& area, const ComponentOptions& options) {
  YELM_ASSIGN(const ShadeRuns runs, BuildRunsInRect(image, area, options.shade));
  return ExtractRunComponents(runs, options);
}

Result<ComponentSet> FindComponents(ImageView image, const ComponentOptions& options) {
  return FindComponentsInRect(image, image.bounds(), options);
}

Result<int> CountComponentsInRect(ImageView image, const Rect& area) {
  YELM_ASSIGN(const ComponentSet found,
              FindComponentsInRect(image, area, {.max_components = SaturateToInt(area.area() / 4)}));
  return Count(found);
}

PrincipalAxis ComputeComponentOrientation(const Component& component) {
  PointSums sums{.count = component.pixelCount};
  for (const Run run : component.runs) {
    const double y = run.row;
    // Sums the columns of a run in closed form: 3 to 5 give (3 + 5) * 3 / 2 = 12.
    const double x_sum = (run.first + run.last) * static_cast<double>(run.length()) / 2;
    sums.x += x_sum;
    sums.y += y * run.length();
    // For columns 3 to 5 this is 55 - 5 = 50. For a run from column 0 the second sum is 0.
    sums.xx += SumOfSquares(run.last) - SumOfSquares(run.first - 1);
    sums.yy += y * y * run.length();
    sums.xy += y * x_sum;
  }
  return PrincipalAxisOf(sums);
}

bool IsBoxFrameComponent(const Component& component) {
  if (component.pixelCount <= 0) return false;
  Vector<int> rows(component.height());
  Vector<int> columns(component.width());
  for (const Run run : component.runs) {
    rows[run.row - component.box.top] += run.length();
    for (int x = run.first; x <= run.last; ++x) ++columns[x - component.box.left];
  }
  // Pixels per row are held against the width of the box, and pixels per column against its
  // height.
  return HasFrameProfile(rows, component.width()) && HasFrameProfile(columns, component.height());
}

bool TestRunSetsOverlap(const Component& a, const Component& b) {
  return std::any_of(a.runs.begin(), a.runs.end(), [&](Run run) {
    return std::any_of(b.runs.begin(), b.runs.end(),
                       [&](Run other) { return TestRectanglesOverlap(BoxOf(run), BoxOf(other)); });
  });
}

int ComponentCrossings::RowsAbove(int crossings) const { return CountAbove(rows, crossings); }
int ComponentCrossings::ColumnsAbove(int crossings) const { return CountAbove(columns, crossings); }

ComponentCrossings CountComponentCrossings(const Component& component, ImageView image) {
  if (component.runs.empty()) return {};
  ComponentCrossings crossings{Vector<int>(component.height()), Vector<int>(component.width())};
  // The shade comes from the component's first pixel, so the image must still show the component
  // there.
  const Shade shade = ShadeAt(image.row(component.runs[0].row), component.runs[0].first);
  for (const Run run : component.runs) {
    ++crossings.rows[run.row - component.box.top];
    const uint8_t* below = run.row + 1 < image.height() ? image.row(run.row + 1) : nullptr;
    for (int x = run.first; x <= run.last; ++x) {
      // A crossing of a column is counted where it leaves the component downwards, at another
      // shade or at the image's lower edge.
      crossings.columns[x - component.box.left] += below == nullptr || ShadeAt(below, x) != shade;
    }
  }
  return crossings;
}

bool DirtRule::Matches(const Rect& box, const PrincipalAxis& axis) const {
  constexpr double kToleranceDegrees = 20;
  // Boxes that are small in both directions match whatever their axis.
  if (box.width() < min_size && box.height() < min_size) return true;
  const auto points_to = [&](double direction) {
    // The sign of the axis is ignored: at -75 degrees it is 15 away from 90, and so fits a rule
    // for 0 degrees.
    return std::abs(std::abs(axis.degrees) - direction) < kToleranceDegrees;
  };
  return box.area() < max_area && axis.moment_ratio < ratio_limit && (points_to(degrees) || points_to(degrees + 90));
}

Status RemoveComponentsBySize(MutableImageView image, const DirtRule& rule) {
  // A min_size of 0 switches off the whole rule, the test of area and direction included.
  if (rule.min_size == 0) return kOk;
  YELM_ASSIGN(const ComponentSet components,
              FindComponents(image, {.max_components = MulDiv(image.width(), image.height(), 4)}));
  // The components hold their own runs, so painting one does not change those still to be tested.
  for (const Component& component : components) {
    if (rule.Matches(component.box, ComputeComponentOrientation(component))) PaintRunsWhite(component, image);
  }
  return kOk;
}

}  // namespace yelm
