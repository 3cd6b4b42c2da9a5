/*
 * Fills the record of an outline search with capped vertices and turns a pair of corner sets into
 * straight side equations.
 */
#include "records/page_boundary.h"

#include "imaging/geometry/tetragon.h"

namespace yelm {

PageBoundary AllocatePageBoundarySides(Size image) {
  return {.streak_columns = {Bytes(image.width), Bytes(image.width), Bytes(image.width)}};
}

void AddOutlineVertex(PageBoundary& boundary, Point vertex) {
  if (Count(boundary.vertices) < kMaxOutlineVertices) boundary.vertices.push_back(vertex);
}

void AddTetragonOutline(PageBoundary& boundary, const Tetragon& outline) {
  for (const Corner corner : kCorners) AddOutlineVertex(boundary, outline.*corner);
}

void AddImageRectangleOutline(PageBoundary& boundary, Size image) { AddTetragonOutline(boundary, ImageCorners(image)); }

void TetragonSidesFromCornerPair(const CornerSetPair& pair, TetragonSides& sides) {
  for (const Side side : kSides) {
    // Vertical sides swap x and y, so their slope is a change of x per row and stays finite on an
    // upright edge.
    const auto along_x = [side](Point point) { return IsVertical(side) ? Transposed(point) : point; };
    const Point fitted = along_x(SideOf(pair.first, side).from);
    const Point from = along_x(SideOf(pair.second, side).from);
    const Point to = along_x(SideOf(pair.second, side).to);
    sides[side].a = 0;
    if (to.x == from.x) continue;
    const double slope = (to.y - from.y) / (to.x - from.x);
    // For a horizontal side, a second set running from (0, 10) to (100, 20) and a first corner at
    // (0, 14) give slope 0.1, offset 14, and 10 for cropping.
    sides[side] = {0, slope, fitted.y - slope * fitted.x, from.y - slope * from.x};
  }
}

}  // namespace yelm
