// The work record of one search for an outline: edge points along four sides, their fits, and loose vertices.
#pragma once

#include "core/containers.h"
#include "core/geometry.h"
#include "imaging/geometry/edge_points.h"
#include "imaging/geometry/tetragon_sides.h"

namespace yelm {

// Labels of edge points. Those from 0 up are usable; fresh candidates have kEdgeRegular or more.
inline constexpr int kEdgeRejected = -1;
inline constexpr int kEdgeAtImageBorder = 2;  // the scan found no edge
inline constexpr int kEdgeJump = 3;           // far from the edge on the neighbouring scan line
inline constexpr int kEdgeRegular = 11;
inline constexpr int kEdgeOutsideBand = 12;  // of its side's densest band
inline constexpr int kEdgeBeyondCorner = 21;

inline constexpr int kNoFitLabel = -1;
inline constexpr int kMaxOutlineVertices = 40;

// One flag for each column, 1 where a scanner streak runs.
struct StreakColumns {
  Bytes top;
  Bytes bottom;
  Bytes both;
};

struct PageBoundary {
  int step_x = 0;  // between the columns scanned for the top and bottom
  int step_y = 0;  // between the rows scanned for the left and right
  int scan_left = 0;
  int scan_top = 0;
  int scan_right = 0;
  int scan_bottom = 0;

  PerSide<bool> side_fit_found;
  TetragonSides side_fits;

  // The SideBit of each extent that the other face's points may push.
  int mirror_side_mask = 0;
  // A point (x, y) of this boundary lies at (mirror_width - (mirror_dx + x), mirror_dy + y) on the other face.
  int mirror_dx = 0;
  int mirror_dy = 0;
  int mirror_width = 0;

  int fit_label = 0;
  Vector<Point> vertices;  // in no order; those with a negative x do not count
  PerSide<Vector<EdgePoint>> sides;
  StreakColumns streak_columns;

  bool IsInFit(const EdgePoint& point) const { return fit_label > 0 ? point.label == fit_label : point.label >= 0; }
};

// An empty boundary with clear streak flags for an image of this size.
PageBoundary AllocatePageBoundarySides(Size image);

// Vertices beyond kMaxOutlineVertices are dropped.
void AddOutlineVertex(PageBoundary& boundary, Point vertex);
void AddTetragonOutline(PageBoundary& boundary, const Tetragon& outline);
void AddImageRectangleOutline(PageBoundary& boundary, Size image);

// An outline as fitted, and the wider one that encloses all of its points.
struct CornerSetPair {
  bool found = false;
  Tetragon first{};
  Tetragon second{};
};

// Straight sides with the slopes of the second set, through the first set's corners and, for cropping, the second's.
// A side whose slope is undefined only loses its curvature.
void TetragonSidesFromCornerPair(const CornerSetPair& pair, TetragonSides& sides);

}  // namespace yelm
