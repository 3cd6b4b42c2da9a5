/*
 * Picks the rectangle that gathers the most edge points, reports how well they support it, and
 * clears stray points from the sides. The choice tries one fit label after another and keeps the
 * largest total. Reporting writes the winning label into the boundary first, because both the
 * adoption of nearby points and the count of support read it from there. The count gives the
 * confidence, and the corners are computed last.
 */
#include "pagedetect/sides/rectangle_choice.h"

#include <algorithm>
#include <cmath>

#include "imaging/geometry/measures.h"
#include "pagedetect/side_frame.h"
#include "pagedetect/sides/point_rejection.h"
#include "pagedetect/sides/small_tabs.h"

namespace yelm {
namespace {

constexpr int kLastFitLabel = 19;

struct SupportTally {
  PointBox extent;
  int at_border = 0;
  int in_fit = 0;

  void TrackSidePointExtent(const EdgePoint& point, int fit_label) {
    AddPointToBox(extent, TruncToInt(point.x), TruncToInt(point.y));
    if (point.label == kEdgeAtImageBorder) ++at_border;
    if (point.label == fit_label) ++in_fit;
  }

  // Of the scan lines that cross the extent, each of which should have found an edge `crossings` times.
  int Percent(const PageBoundary& boundary, int crossings) const {
    if (extent.count == 0) return 0;
    const Rect& box = extent.box;
    // Width and height both count, so a nearly upright side gets its lines almost wholly from its
    // height. A box 1000 wide and 1400 high with steps of 10 gives 140 + 100 = 240 lines. With two
    // crossings and 30 points at the border, 450 edges are expected, and 405 in the fit make 90
    // percent.
    const int64_t lines = (int64_t{box.bottom} - box.top) / std::max(boundary.step_y, 1) +
                          (int64_t{box.right} - box.left) / std::max(boundary.step_x, 1);
    const int64_t expected = crossings * lines - at_border;
    return expected > 0 ? static_cast<int>(int64_t{in_fit} * 100 / expected) : 0;
  }
};

}  // namespace

void ChooseBestRectangle(const SideFitSettings& settings, PageBoundary& boundary, RectangleChoice& best) {
  best.found = false;
  // A total of 0 already beats this, and the strict comparison below leaves a tie to the earlier
  // label.
  best.fit.total = -1;
  for (int label = kEdgeRegular; label <= kLastFitLabel; ++label) {
    SlopedRectangleFit trial;
    if (FitRectangleToSides(settings.min_page_rect_support, label, boundary, trial) <= settings.page_rect_conf)
      continue;
    if (trial.total > best.fit.total) best = {true, label, trial};
  }
}

void ReportChosenRectangle(RectangleChoice& best, const SideFitSettings& settings, PageBoundary& boundary,
                           RotatedRect& rect, CornerSetPair& page) {
  page.found = best.IsSupported(settings);
  boundary.fit_label = page.found ? best.label : kNoFitLabel;
  rect.MaxIndex = boundary.fit_label;
  if (!page.found) {
    rect.Angle = 0;
    rect.Support = 0;
    rect.Confidence = 0;
    return;
  }
  rect.Angle = std::atan(best.fit.slope) * kDegreesPerRadian;
  rect.Support = best.fit.total;
  // Adoption has to come before the count: a border point that it relabels then counts as support,
  // instead of lowering the number of edges expected.
  AdoptPointsNearRectangle(boundary, best.fit);
  rect.Confidence = ComputeSideSupport(boundary, best.fit);
  page.first = ComputeRectangleCornersFromExtents(best.fit);
}

void CleanSidePoints(const SlopedRectangleFit& fit, double degrees, const Tetragon& expected, Size image,
                     const PageDetectSettings& settings, bool white_backing, PageBoundary& boundary) {
  RejectStrayPoints(fit, settings.fit.min_num_edge_neighbors.On(white_backing), image, settings, boundary);
  if (settings.fit.Remove_Small_Tabs) {
    RemoveSmallTabs({fit, degrees, expected, InsideMargins(image, settings.offsets), settings.crop.thr_crop_crop / 3},
                    boundary);
  }
}

void AdoptPointsNearRectangle(PageBoundary& boundary, const SlopedRectangleFit& fit) {
  const PerSide<double> tolerances = ComputeSideToleranceFactors(boundary);
  for (const Side side : kSides) {
    for (EdgePoint& point : boundary.sides[side]) {
      if (point.label >= kEdgeAtImageBorder && std::abs(fit.ResidualOf(side, point)) <= tolerances[side]) {
        point.label = boundary.fit_label;
      }
    }
  }
}

int ComputeSideSupport(const PageBoundary& boundary, SlopedRectangleFit& fit) {
  SupportTally whole;
  for (const Side side : kSides) {
    SupportTally tally;
    for (const EdgePoint& point : boundary.sides[side]) {
      if (point.label < 0) continue;
      tally.TrackSidePointExtent(point, boundary.fit_label);
      whole.TrackSidePointExtent(point, boundary.fit_label);
    }
    fit.sides[side].count = tally.in_fit;
    fit.sides[side].support = tally.Percent(boundary, 1);
  }
  // Each scan line crosses the whole outline twice, but a single side once.
  return whole.Percent(boundary, 2);
}

}  // namespace yelm
