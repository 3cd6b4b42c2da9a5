/*
 * Estimates how a camera was tilted over a flat page by looking for the pose that makes the page's
 * corners right angles again. EstimateCameraPose places the corners on the sensor, searches pitch
 * and roll, then searches once more from the pose found, with the focal length freed if it was
 * unknown. Each candidate is judged by projecting the corners onto the document plane. The search
 * is a gradient descent with a shrinking step, and its outcome is printed to standard output.
 */
#include "pagegeom/rectify/camera_pose.h"

#include <cmath>
#include <cstdio>

#include "core/arithmetic.h"
#include "imaging/geometry/tetragon.h"
#include "imaging/turning/point_turns.h"
#include "pagegeom/maps/move_points.h"
#include "pagegeom/rectify/corner_angles.h"

namespace yelm {
namespace {

// Projected coordinates grow in proportion to this distance, so it affects neither the angles nor
// the aspect. The estimate's corners are rescaled to the image's perimeter in the end.
constexpr double kDocumentDistance = 300;  // millimetres
// Where the search begins when the optics give a focal length of 0.
constexpr double kTypicalFocalLength = 4.1;
constexpr double kTargetError = 0.01;  // degrees
constexpr double kProbeStep = 0.001;
constexpr double kShortestStep = 1e-5;
constexpr int kMaxIterations = 10000;

// How far a search may move each parameter; one with a range of 0 is not searched.
constexpr CameraPose kPitchRollRanges{45, 80, 0};
// Just under 4, so that from a start of 4.1 the focal length stays above 0, between about 0.1 and
// 8.1.
constexpr CameraPose kPitchRollFocalRanges{45, 80, 3.9999999999999996};
constexpr double CameraPose::*kParameters[] = {&CameraPose::pitch, &CameraPose::roll, &CameraPose::focal_length};

// `error` always belongs to `pose`: UphillDirection subtracts it from the errors of nearby poses.
struct PoseSearch {
  CameraPose pose;
  double error = 0;
  int iterations = 0;
};

double ErrorOf(const CameraPose& pose, const Tetragon& on_sensor) {
  return ComputeRightAngleError(ProjectCornersForPose(pose, on_sensor));
}

// The direction of length 1 in which the error grows fastest; nothing where it is level.
std::optional<CameraPose> UphillDirection(const PoseSearch& search, const CameraPose& ranges,
                                          const Tetragon& on_sensor) {
  CameraPose rise;
  double squares = 0;
  for (const auto parameter : kParameters) {
    if (ranges.*parameter == 0) continue;
    CameraPose probe = search.pose;
    probe.*parameter += kProbeStep;
    // A plain difference, not divided by the probe step, since scaling to length 1 would cancel
    // that factor anyway.
    rise.*parameter = ErrorOf(probe, on_sensor) - search.error;
    squares += Square(rise.*parameter);
  }
  // Negated so that a NaN also ends the search.
  if (!(squares > 0)) return std::nullopt;
  for (const auto parameter : kParameters) rise.*parameter /= std::sqrt(squares);
  return rise;
}

PoseSearch SearchPose(const CameraPose& start, const CameraPose& ranges, const Tetragon& on_sensor) {
  PoseSearch search{start, ErrorOf(start, on_sensor)};
  std::optional<CameraPose> uphill = UphillDirection(search, ranges, on_sensor);
  double step = 1;
  while (uphill && search.error > kTargetError && search.iterations <= kMaxIterations) {
    CameraPose candidate;
    for (const auto parameter : kParameters) {
      // Steps against the rise and stays within the ranges around the start, not around the
      // current pose. A range of 0 pins the parameter to its start value.
      candidate.*parameter = std::clamp(search.pose.*parameter - step * (*uphill).*parameter,
                                        start.*parameter - ranges.*parameter, start.*parameter + ranges.*parameter);
    }
    ++search.iterations;
    // Only a strictly smaller error is accepted, so the result is never worse than the start. The
    // direction is computed anew only after such a success.
    if (const double error = ErrorOf(candidate, on_sensor); error < search.error) {
      search = {candidate, error, search.iterations};
      uphill = UphillDirection(search, ranges, on_sensor);
    } else {
      // Each rejection shortens the step by a tenth, 1 to 0.9 to 0.81, and reaches the shortest
      // after about 110 of them. An accepted step does not lengthen it again.
      step = std::max(step * 9 / 10, kShortestStep);
    }
  }
  return search;
}

PoseSearch SearchPitchRoll(const CameraPose& start, const Tetragon& on_sensor) {
  return SearchPose(start, kPitchRollRanges, on_sensor);
}

PoseSearch SearchPitchRollFocal(const CameraPose& start, const Tetragon& on_sensor) {
  return SearchPose(start, kPitchRollFocalRanges, on_sensor);
}

Tetragon OnSensor(Tetragon corners, const CameraOptics& optics, Size image) {
  Point sensor{optics.sensor_width, optics.sensor_height};
  // An image higher than wide was taken with the sensor upright, so the sensor's sides change
  // places.
  if (image.width < image.height) sensor = Transposed(sensor);
  // The projection expects the optical axis at the origin, hence the centring before the scaling.
  // On a 6.4 by 4.8 sensor, the corner (0, 0) of a 4000 by 3000 image goes to (-2000, -1500) and
  // then to (-3.2, -2.4).
  OffsetTetragon(corners, -image.width * 0.5, -image.height * 0.5);
  ScaleTetragon(corners, sensor.x / image.width, sensor.y / image.height);
  return corners;
}

void PrintSearch(const PoseSearch& search, double aspect, const Tetragon& projected) {
  // These two outlive the call: the last line printed covers all estimates of the process so far.
  static double largest_error = 0;
  static int most_iterations = 0;
  largest_error = std::max(largest_error, search.error);
  most_iterations = std::max(most_iterations, search.iterations);
  const std::array<double, 4> angles = ComputeCornerAngles(projected);
  std::printf("\nBest CRIT = %8.2f for: p = %8.2f  r = %8.2f  f = %8.2f after %8d tests\n", search.error,
              search.pose.pitch, search.pose.roll, search.pose.focal_length, search.iterations);
  std::printf("Aspect    = %8.2f  Angles: TL %5.1f TR %5.1f BL %5.1f BR %5.1f\n\n", aspect, angles[0], angles[1],
              angles[2], angles[3]);
  std::printf("\nMax Best CRIT = %8.2f Max Iterations %8d tests\n", largest_error, most_iterations);
}

}  // namespace

Point ProjectPointThroughPitch(double pitch_radians, double focal_length, Point on_sensor) {
  const double height = kDocumentDistance * std::cos(pitch_radians);
  // The camera stands `height` above the document plane, and the ray through the sensor point
  // meets the plane this far from the foot of the perpendicular. The ray's angle plus the pitch
  // has to stay under 90 degrees.
  const double reach = height * std::tan(std::atan2(on_sensor.y, focal_length) + pitch_radians);
  // Ratio of the ray's length down to the document to its length up to the sensor, both seen from
  // the side. At pitch 0 and a focal length of 4 it is 300 / 4 = 75 for a point with y = 0.
  const double magnification =
      std::sqrt(Square(height) + Square(reach)) / std::sqrt(Square(on_sensor.y) + Square(focal_length));
  // Taking off the reach of the central ray keeps the sensor's centre at the origin for every
  // pitch.
  return {on_sensor.x * magnification, reach - kDocumentDistance * std::sin(pitch_radians)};
}

Tetragon ProjectCornersForPose(const CameraPose& pose, const Tetragon& on_sensor) {
  const Rotation roll = Rotation::ByDegrees(pose.roll);
  Tetragon projected = on_sensor;
  MovePoints(projected, [&](Point corner) {
    // The roll is undone on the sensor before the pitch; ProjectPointOntoSensor goes through both
    // in reverse.
    return ProjectPointThroughPitch(pose.pitch * kPi / 180, pose.focal_length, RotatePoint(roll, corner));
  });
  return projected;
}

Point ProjectPointOntoSensor(const CameraPose& pose, Point on_document) {
  const double pitch = pose.pitch * kPi / 180;
  // The tilt moves a point nearer or farther along the optical axis: at pitch 30, y = 100 lies at
  // 300 + 100 * 0.5 = 350.
  const double depth = kDocumentDistance + on_document.y * std::sin(pitch);
  const Point rolled = Point{on_document.x, on_document.y * std::cos(pitch)} * (pose.focal_length / depth);
  return RotatePoint(Rotation::ByDegrees(-pose.roll), rolled);
}

PoseEstimate EstimateCameraPose(const CameraOptics& optics, Size image, const Tetragon& corners) {
  const Tetragon on_sensor = OnSensor(corners, optics, image);
  const bool focal_known = optics.focal_length != 0;
  PoseSearch search = SearchPitchRoll({0, 0, focal_known ? optics.focal_length : kTypicalFocalLength}, on_sensor);
  // The second search starts again with a full step of 1 and ranges centred on the pose just
  // found. An unknown focal length is freed only now, when pitch and roll are already roughly
  // right.
  search = focal_known ? SearchPitchRoll(search.pose, on_sensor) : SearchPitchRollFocal(search.pose, on_sensor);

  const Tetragon projected = ProjectCornersForPose(search.pose, on_sensor);
  const Point size = MeanSideLengths(projected);
  const Point size_in_image = MeanSideLengths(corners);
  const Point top = projected.top_right - projected.top_left;
  PoseEstimate estimate{.pose = search.pose,
                        .corners = projected,
                        .aspect = std::min(size.x, size.y) / std::max(size.x, size.y),
                        .max_corner_deviation = GetMaxCornerAngleDeviation(projected),
                        .perimeter_scale = (size_in_image.x + size_in_image.y) / (size.x + size.y),
                        .top_angle = std::atan2(top.y, top.x)};
  // Brings the corners to the size the page has in the image: mean sides of 2000 + 1500 there
  // against 210 + 140 projected give a factor of 10. `projected` stays unscaled for the printout.
  ScaleTetragon(estimate.corners, estimate.perimeter_scale, estimate.perimeter_scale);
  PrintSearch(search, estimate.aspect, projected);
  return estimate;
}

}  // namespace yelm
