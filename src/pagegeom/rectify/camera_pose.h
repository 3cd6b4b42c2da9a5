// How the camera was held, found as the view under which the page's corners become right angles.
#pragma once

#include "core/geometry.h"

namespace yelm {

// Millimetres.
struct CameraOptics {
  double focal_length = 0;  // 0 when unknown
  double sensor_width = 0;  // along the image's longer side
  double sensor_height = 0;
};

struct CameraPose {
  double pitch = 0;  // degrees
  double roll = 0;
  double focal_length = 0;
};

struct PoseEstimate {
  CameraPose pose;
  Tetragon corners{};  // on the document's plane, scaled to the perimeter they have in the image
  double aspect = 0;   // the document's shorter side over its longer one
  double max_corner_deviation = 0;
  double perimeter_scale = 0;
  double top_angle = 0;  // radians
};

// From the sensor onto the document's plane.
Point ProjectPointThroughPitch(double pitch_radians, double focal_length, Point on_sensor);
Tetragon ProjectCornersForPose(const CameraPose& pose, const Tetragon& on_sensor);
Point ProjectPointOntoSensor(const CameraPose& pose, Point on_document);

// Prints three lines about its search to standard output.
PoseEstimate EstimateCameraPose(const CameraOptics& optics, Size image, const Tetragon& corners);

}  // namespace yelm
