// Corrections of single sides of an outline from evidence other than the edge scans, such as a printed rule.
#pragma once

#include <span>

#include "core/image.h"
#include "imaging/geometry/tetragon.h"
#include "pagegeom/maps/point_maps.h"
#include "records/page_boundary.h"

namespace yelm {

// Follows a dark line that runs near y = curve(x), in a bitonal or grey image. Levels below `dark_below` are dark.
Vector<PixelPoint> TraceCurveInImage(ImageView image, const SideEquation& curve, Span columns, int dark_below = 128);

struct SideRefit {
  Size image;
  double tolerance = 0;            // of the fits
  double largest_corner_move = 0;  // that a fit may cause
};
// Tries a line and then a parabola through the points, which are given as (along, across).
Status RefitSideCurvature(Side side, std::span<const PixelPoint> points, const SideRefit& refit, TetragonSides& sides);

// Of the points of `side` and its opposite, and of the vertices, keeps those on the same side of the line as `inside`.
void RejectPointsBeyondLine(Side side, const Segment& line, Point inside, PageBoundary& boundary);
// Replaces a list by as many evenly spaced points as the opposite one has, and at least two.
void LaySideAlongSegment(Side side, const Segment& segment, PageBoundary& boundary);

// The corners of the sides; those in the upright frame when they are far enough from right angles to be rectified.
Result<Tetragon> ComputeUprightCorners(const TetragonSides& sides, Size image, const PhotoToUprightMap& map);
// Straight sides through the corners, after a turn of their image and a projective map.
Result<TetragonSides> MapCornersToSides(const Tetragon& corners, Turn turn, Size image, const Homography& map);
Point InterpolateBetweenCorners(const Tetragon& corners, SideFractions fractions);

}  // namespace yelm
