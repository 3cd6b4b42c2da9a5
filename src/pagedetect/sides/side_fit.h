// Fits each side of a photographed page on its own, as a line or as a parabola.
#pragma once

#include <span>

#include "records/page_boundary.h"

namespace yelm {

// The fresh points of one side that lie strictly inside `box` take part in its fits.
struct SidePoints {
  Side side;
  std::span<const EdgePoint> points;
  Rect box;
};
// With the box that keeps out the points at the image's border.
SidePoints PointsOfSide(const PageBoundary& boundary, Side side, Size image);

// Writes b and c, which are level when no line is found.
bool FitSideLine(const SidePoints& side, double tolerance, SideEquation& line);

struct ParabolaSearch {
  Span corners;                    // along the side
  double fit_tolerance = 0;        // pixels from the parabola
  double selection_tolerance = 0;  // pixels from the line
  double least_coverage = 0.65;    // of the span between the corners
};
// Writes a, b and c: of a parabola whose points cover enough of the side, or else, answering false, of the line.
Result<bool> FitSideParabola(const SidePoints& side, SideEquation line, const ParabolaSearch& search,
                             SideEquation& curve);

// How far along the side the fresh points near the curve reach. Without any the span is empty and far out.
Span GetSideExtent(Side side, std::span<const EdgePoint> points, const SideEquation& curve, double tolerance);

void ReplaceMissingSidesByBorders(Size image, const PerSide<bool>& found, TetragonSides& sides);

}  // namespace yelm
