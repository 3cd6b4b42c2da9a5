/*
 * Judges whether the mean colour of a cluster is a real colour. ClassifyClusterColor sorts it into
 * light, dark, neutral or colourful by its channels and its distance from the grey diagonal. On
 * tinted paper that is not enough, since mixtures of ink and paper are tinted as well, so
 * PagePlane measures how far the mean lies from the triangle of dark, light and paper. Both tests
 * allow for noise through GrayTolerance.
 */
#include "binarize/color/cluster_tests.h"

#include <cmath>

#include "core/arithmetic.h"
#include "imaging/geometry/measures.h"

namespace yelm {
namespace {

constexpr double kLeastTriangleSize = 1e-6;
// A colour on the paper's side of grey is more readily a mixture than one on the other.
constexpr double kPaperSideWeight = 0.35;
constexpr double kFarSideWeight = 1.15;

double Dot(const ColorVector& a, const ColorVector& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Length(const ColorVector& v) { return std::sqrt(Dot(v, v)); }
ColorVector Minus(const ColorVector& a, const ColorVector& b, double times = 1) {
  return {a[0] - times * b[0], a[1] - times * b[1], a[2] - times * b[2]};
}
// The part of v at right angles to axis, which must not be a zero vector.
ColorVector Across(const ColorVector& v, const ColorVector& axis) {
  return Minus(v, axis, Dot(v, axis) / Dot(axis, axis));
}

// Dark colours are noisy, so they must be further from grey.
double GrayTolerance(const ColorClusterRecord& cluster, const ColorDetectSettings& settings) {
  // The extra tolerance is 128 levels at luminance 0, 64 at 16, and gone from 64 upwards.
  return settings.neutral_spread + std::max(0.0, 128 - 16 * std::sqrt(LuminanceOf(cluster)));
}

int Strength(double levels) { return TruncToInt(std::min(100.0, 5 * levels)); }

double DistanceToSegment(Point from, Point to, Point point) {
  // The product along is not divided by the segment's length, so it is compared with the squared
  // length to see whether the point lies beyond the far end.
  const Point run = to - from;
  const double along = run.x * (point.x - from.x) + run.y * (point.y - from.y);
  if (along < 0) return ComputePointDistance(from, point);
  return along > Square(run.x) + Square(run.y) ? ComputePointDistance(to, point)
                                               : ComputePointLineDistance(from, to, point);
}

}  // namespace

ClusterVerdict ClassifyClusterColor(const ColorClusterRecord& cluster, const ColorDetectSettings& settings) {
  const ColorVector color = VectorOf(cluster);
  if (std::ranges::min(color) > 256 - settings.light_margin) return {ClusterKind::kLight};
  if (std::ranges::max(color) < settings.dark_level) return {ClusterKind::kDark};
  // The least spread slides from twice neutral_spread at black to about neutral_spread + 8 at
  // white. With a neutral_spread of 16 and luminance 128 it is 32 - 4 = 28.
  if (SpreadOf(cluster) < 2 * settings.neutral_spread - (settings.neutral_spread - 8) * LuminanceOf(cluster) / 256)
    return {};
  // Take red 200, green 170 and blue 170 with a neutral_spread of 16: the distance from grey is
  // 24.5 and the tolerance 16, so the excess is 8.5 and the strength 42.
  const double from_gray = Length(Across(color, {1, 1, 1}));
  const double excess = from_gray - GrayTolerance(cluster, settings);
  if (excess < 0) return {ClusterKind::kNeutral, Strength(from_gray)};
  return {ClusterKind::kColorful, Strength(excess), excess};
}

std::optional<PagePlane> PagePlane::BuildPagePlane(const ColorVector& paper, const ColorVector& dark,
                                                   const ColorVector& light) {
  PagePlane plane;
  plane.dark_ = dark;
  const ColorVector& tint = plane.tint_ = Minus(paper, dark);
  const ColorVector& axis = plane.gray_axis_ = Minus(light, dark);
  plane.normal_ = {tint[1] * axis[2] - tint[2] * axis[1], axis[0] * tint[2] - tint[0] * axis[2],
                   tint[0] * axis[1] - tint[1] * axis[0]};
  // The length of the cross product is twice the triangle's area, so it vanishes when the three
  // colours lie on a line. Passing this test also ensures that gray_axis_ is not zero, which
  // InPlane needs for its divisions.
  const double size = Length(plane.normal_);
  if (size <= kLeastTriangleSize) return std::nullopt;
  for (double& component : plane.normal_) component /= size;
  return plane;
}

double PagePlane::TestClusterAgainstPagePlane(const ColorClusterRecord& cluster,
                                              const ColorDetectSettings& settings) const {
  const ColorVector color = Minus(VectorOf(cluster), dark_);
  const double off_plane = Dot(normal_, color);
  // The offset along the normal and the distance within the plane are at right angles, so they
  // combine as the sides of a right triangle.
  const double distance =
      std::sqrt(Square(DistanceToPageTriangle(InPlane(Minus(color, normal_, off_plane)))) + Square(off_plane));
  // Tinted paper earns extra tolerance: a spread of 40 levels gives 5, and from 64 on it stays at
  // 8.
  const double tint_spread = std::ranges::max(tint_) - std::ranges::min(tint_);
  return std::max(0.0, distance - GrayTolerance(cluster, settings) - std::min(8.0, tint_spread / 8));
}

Point PagePlane::InPlane(const ColorVector& from_dark) const {
  const ColorVector across = Across(from_dark, gray_axis_);
  const bool towards_paper = Dot(across, Across(tint_, gray_axis_)) > 0;
  // A length has no sign, so the side is found by comparing with the paper's own direction; the
  // paper itself thus has a positive y.
  return {Dot(from_dark, gray_axis_) / Length(gray_axis_), towards_paper ? Length(across) : -Length(across)};
}

double PagePlane::DistanceToPageTriangle(Point point) const {
  const Point dark{};
  const Point light{Length(gray_axis_), 0};
  const Point paper = InPlane(tint_);
  const bool inside = point.y >= 0 && (paper.y * point.x - paper.x * point.y) * paper.x >= 0 &&
                      (light.x - paper.x) * point.y + paper.y * point.x <= light.x * paper.y;
  if (inside) return 0;
  // A point 10 levels outside counts as 3.5 on the paper's side and as 11.5 on the other.
  return (point.y > 0 ? kPaperSideWeight : kFarSideWeight) *
         std::min({DistanceToSegment(dark, light, point), DistanceToSegment(paper, light, point),
                   DistanceToSegment(dark, paper, point)});
}

}  // namespace yelm
