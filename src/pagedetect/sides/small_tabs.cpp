/*
 * Strips thin outer layers, such as a tab's, from the sides, first left and right, then top and
 * bottom. For each pair, the inner points of the neighbouring sides are set aside, so that the
 * rest show how far the page reaches. Layers are then peeled from both sides of the pair, and the
 * neighbours' points that lie within what remains come back. Points are not erased: their labels
 * turn negative in a way that can be undone.
 */
#include "pagedetect/sides/small_tabs.h"

#include <algorithm>
#include <cmath>

#include "pagedetect/side_frame.h"
#include "pagedetect/sides/point_rejection.h"
#include "pagegeom/outline/rotated_rect.h"

namespace yelm {
namespace {

constexpr int kTabPercent = 3;  // a layer with less of its side's points is a tab
constexpr double kNoDepth = 999999;
constexpr int kLabelsPerPass = 100;

// Peels one pair of opposite sides. A point's depth is its coordinate across a side, growing into the page.
class Peeler {
 public:
  Peeler(Side near_side, const TabSearch& search, PageBoundary& boundary)
      : peeled_{near_side, Opposite(near_side)},
        neighbours_{FirstNeighbour(near_side), LastNeighbour(near_side)},
        label_base_(IsVertical(near_side) ? kLabelsPerPass : 2 * kLabelsPerPass),
        search_(search),
        axes_(search.degrees),
        boundary_(boundary) {}

  void PeelOuterLayers() {
    for (const Side neighbour : neighbours_) SetAsideInnerPoints(neighbour);
    for (const Side side : peeled_) Peel(side);
    const double near_depth = OutermostDepth(peeled_[0], peeled_[0]);
    const double far_depth = OutermostDepth(peeled_[1], peeled_[1]);
    for (const Side neighbour : neighbours_) {
      for (EdgePoint& point : boundary_.sides[neighbour]) {
        if (Depth(peeled_[0], point) >= near_depth && Depth(peeled_[1], point) >= far_depth) Restore(point);
      }
    }
  }

 private:
  double Depth(Side side, const EdgePoint& point) const {
    const Point on_page = axes_.FromImage(PositionOf(point));
    // On the right side x = 1000 has depth -1000 and x = 980 has -980, so the smallest depth is
    // the outermost on every side.
    return InwardSign(side) * Across(side, on_page);
  }

  double OutermostDepth(Side side, Side list) const {
    double depth = kNoDepth;
    for (const EdgePoint& point : boundary_.sides[list]) {
      if (point.label >= 0) depth = std::min(depth, Depth(side, point));
    }
    return depth;
  }

  // In the first pass label 1 becomes -101, in the second -201. Restoring accepts only results
  // from 1 to 99, so neither pass brings back what the other took, nor touches points that still
  // count.
  void SetAside(EdgePoint& point) const { point.label = -point.label - label_base_; }
  void Restore(EdgePoint& point) const {
    const int label = -point.label - label_base_;
    if (label > 0 && label < kLabelsPerPass) point.label = label;
  }

  // What remains of a neighbouring side tells how far the page itself reaches. Left and right have been peeled by the
  // time they are the neighbours, so only their outermost layer counts.
  void SetAsideInnerPoints(Side side) {
    const double layer_end = IsVertical(side) ? OutermostDepth(side, side) + search_.layer_width : HUGE_VAL;
    for (EdgePoint& point : boundary_.sides[side]) {
      const bool outer =
          DistanceOutside(search_.fit, side, point) > -search_.layer_width && Depth(side, point) < layer_end;
      if (point.label >= 0 && !outer) SetAside(point);
    }
  }

  bool IsInLayer(Side side, const EdgePoint& point, double outermost) const {
    return point.label >= 0 && Depth(side, point) - outermost < search_.layer_width;
  }

  int LayerPercent(Side side, double outermost) const {
    // Both sides of the pair run the same way, so one count of steps serves either. Border points
    // outside the layer lower the number of edges expected.
    int lines = ScanStepsAlong(peeled_[0], search_.expected, search_.scanned_area, boundary_) - 1;
    int in_layer = 0;
    for (const EdgePoint& point : boundary_.sides[side]) {
      if (IsInLayer(side, point, outermost)) {
        ++in_layer;
      } else if (point.label == kEdgeAtImageBorder) {
        --lines;
      }
    }
    return PercentOfScanLines(in_layer, lines);
  }

  void Peel(Side side) {
    const double page_depth = std::min(OutermostDepth(side, neighbours_[0]), OutermostDepth(side, neighbours_[1]));
    double outermost = OutermostDepth(side, side);
    const int first_percent = LayerPercent(side, outermost);
    int percent = first_percent;
    // A layer goes only if it is sparse and lies further out than both neighbours reach. A width
    // of zero would set nothing aside and never end. A side that runs out of points gets kNoDepth,
    // which ends the loop.
    while (percent < kTabPercent && outermost < page_depth && search_.layer_width > 0) {
      for (EdgePoint& point : boundary_.sides[side]) {
        if (IsInLayer(side, point, outermost)) SetAside(point);
      }
      outermost = OutermostDepth(side, side);
      percent = LayerPercent(side, outermost);
    }
    // Peeling has to lead to a fuller layer, or it is undone. If 4 of 200 lines meet a tab, that
    // is 2 percent; when the next layer holds 180, or 90 percent, the tab stays off.
    if (percent > first_percent) return;
    for (EdgePoint& point : boundary_.sides[side]) Restore(point);
  }

  std::array<Side, 2> peeled_;
  std::array<Side, 2> neighbours_;
  int label_base_;
  const TabSearch& search_;
  PageAxes axes_;
  PageBoundary& boundary_;
};

}  // namespace

void RemoveSmallTabs(const TabSearch& search, PageBoundary& boundary) {
  for (const Side near_side : {Side::kLeft, Side::kTop}) Peeler(near_side, search, boundary).PeelOuterLayers();
}

}  // namespace yelm
