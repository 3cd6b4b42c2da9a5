// The connected components of a bitonal image, and their shapes.
#pragma once

#include <climits>

#include "imaging/bitonal/runs.h"
#include "imaging/geometry/measures.h"

namespace yelm {

// Whether pixels that meet only at a corner are connected (kEight).
enum class Connectivity { kFour, kEight };

struct Component {
  Rect box;
  int label = 0;
  int pixelCount = 0;
  Vector<Run> runs;  // roughly from the bottom up, but not sorted

  int width() const { return box.width(); }
  int height() const { return box.height(); }
};

// Components come roughly from the bottom right of the image to its top left. The order is the same on every run.
using ComponentSet = Vector<Component>;

struct ComponentOptions {
  Shade shade = Shade::kDark;
  Connectivity connectivity = Connectivity::kEight;
  int max_components = INT_MAX;  // labels stay below it; the components that come later are left out
  int first_label = 0;
};

// Runs and their components in one call: FindComponents(page), FindComponents(page, {.shade = Shade::kLight}). They
// fail as BuildRuns and BuildRunsInRect do.
Result<ComponentSet> FindComponents(ImageView image, const ComponentOptions& options = {});
Result<ComponentSet> FindComponentsInRect(ImageView image, const Rect& area, const ComponentOptions& options = {});
// For a caller who has the runs already, and with them has chosen the shade.
ComponentSet ExtractRunComponents(const ShadeRuns& runs, const ComponentOptions& options = {});

// Of the black ones, counting at most one for every four pixels of the area.
Result<int> CountComponentsInRect(ImageView image, const Rect& area);

// Positive angles turn from the x axis towards the bottom of the image.
PrincipalAxis ComputeComponentOrientation(const Component& component);
// Whether it is a hollow, upright rectangle.
bool IsBoxFrameComponent(const Component& component);
bool TestRunSetsOverlap(const Component& a, const Component& b);

// How often the rows and columns of a component's box cross it: letters are crossed a few times, halftones often.
struct ComponentCrossings {
  static constexpr int kBusyAbove = 3;

  Vector<int> rows;     // from the top of the box
  Vector<int> columns;  // from its left

  int RowsAbove(int crossings) const;
  int ColumnsAbove(int crossings) const;
  int busy_rows() const { return RowsAbove(kBusyAbove); }
  int busy_columns() const { return ColumnsAbove(kBusyAbove); }
};
// `image` is the one in which the component was found.
ComponentCrossings CountComponentCrossings(const Component& component, ImageView image);

// What counts as dirt: anything small, and thin strokes along or across one direction.
struct DirtRule {
  int min_size = 0;  // small is narrower and lower than this; 0 turns the whole rule off
  int max_area = 0;  // a stroke has a smaller box than this
  double ratio_limit = 0;
  double degrees = 0;

  bool Matches(const Rect& box, const PrincipalAxis& axis) const;
};
Status RemoveComponentsBySize(MutableImageView image, const DirtRule& rule);

}  // namespace yelm
