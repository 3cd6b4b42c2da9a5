/*
 * Places the four sides of a page at a known angle by projecting each side's edge points onto the
 * side's normal and taking the fixed-width band that holds the most of them. The band search
 * relabels the points in place, and those labels together with `boundary.fit_label` tell the stray
 * rejection at the end which points carry the fit. The label must therefore be set before that
 * rejection runs.
 */
#include "pagedetect/sides/angle_fit.h"

#include <algorithm>
#include <numeric>

#include "pagedetect/sides/point_rejection.h"
#include "pagegeom/outline/rotated_rect.h"

namespace yelm {
namespace {

constexpr int kFewestPointsOfSide = 2;

struct Projection {
  EdgePoint* point;
  double position;
};

Vector<Projection> ProjectSidePoints(std::span<EdgePoint> points, Point direction) {
  Vector<Projection> projections;
  for (EdgePoint& point : points) {
    if (point.label < 0 || point.label == kEdgeAtImageBorder || point.label == kEdgeJump) continue;
    const double position = point.x * direction.x + point.y * direction.y;
    // The clamp bounds the number of bins that the band search allocates for far-off points.
    projections.push_back({&point, std::max(-kFarthestCoordinate, std::min(kFarthestCoordinate, position))});
  }
  return projections;
}

}  // namespace

// Counts the projections in bins one unit wide and slides a window over them. For width 4 and
// positions 10.2, 11.7, 12.1 and 30, the origin is 9, the five bins from 0 hold three points, and
// the centre is 0 + 9 + 2 = 11.
SideBand FindDensestSideBand(double width, int label, std::span<EdgePoint> points, Point direction) {
  const Vector<Projection> projections = ProjectSidePoints(points, direction);
  if (projections.empty()) return {};
  const auto [lowest, highest] = std::ranges::minmax(projections, {}, &Projection::position);
  const int origin = TruncToInt(lowest.position - 1);
  const auto bin_of = [&](const Projection& projection) { return TruncToInt(projection.position) - origin; };
  const int window = TruncToInt(width + 1);
  // At least `window` bins, so that the first sum stays in range when the points lie close
  // together.
  Vector<int> bins(std::max(TruncToInt(highest.position + 1) - origin + 1, window));
  for (const Projection& projection : projections) ++bins[bin_of(projection)];

  int count = std::accumulate(bins.begin(), bins.begin() + window, 0);
  int best_count = count;
  int best_start = 0;
  for (int start = 1; start + window <= Count(bins); ++start) {
    count += bins[start + window - 1] - bins[start - 1];
    if (count <= best_count) continue;
    best_count = count;
    best_start = start;
  }
  const Span band = {best_start, best_start + window - 1};
  for (const Projection& projection : projections) {
    projection.point->label = band.Contains(bin_of(projection)) ? label : label + 1;
  }
  return {best_count, best_start + origin + width / 2};
}

// The cosine of the angle must not be 0, since slope and offsets are divided by it.
void FitSidesAlongAngle(const PageDetectSettings& settings, int least_neighbours, Size image, RotatedRect& rect,
                        PageBoundary& boundary, CornerSetPair& page) {
  const PageAxes axes(rect.Angle);
  SlopedRectangleFit fit;
  fit.slope = axes.sine() / axes.cosine();
  for (const Side side : kSides) {
    const Point direction = IsVertical(side) ? Point{axes.cosine(), axes.sine()} : Point{axes.sine(), -axes.cosine()};
    const SideBand band =
        FindDensestSideBand(settings.fit.lms_tube_width, kEdgeRegular, boundary.sides[side], direction);
    // Turns the distance along the normal into the side's position at coordinate 0. An upright
    // side satisfies x * cos + y * sin = centre, so x = centre / cos at y = 0; for a level side
    // the normal points the other way, hence the minus.
    const double offset = (IsVertical(side) ? band.centre : -band.centre) / axes.cosine();
    fit.sides[side] = {band.count >= kFewestPointsOfSide ? offset : NoLineOffset(side), band.count};
    // A side with a single point gets no line, yet its point still counts towards the support.
    fit.total += band.count;
  }
  page.found = fit.total >= settings.fit.min_page_rect_support;
  page.first = ComputeRectangleCornersFromExtents(fit);
  boundary.fit_label = page.found ? kEdgeRegular : kNoFitLabel;
  if (page.found) rect.Support = fit.total;
  RejectStrayPoints(fit, least_neighbours, image, settings, boundary);
}

}  // namespace yelm
