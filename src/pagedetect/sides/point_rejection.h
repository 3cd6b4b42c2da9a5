// Takes edge points that cannot belong to the page out of a boundary's lists.
#pragma once

#include "pagegeom/fits/rectangle_fit.h"
#include "records/page_detect_settings.h"

namespace yelm {

// How far a point lies outside one side of the rectangle; negative inside.
double DistanceOutside(const SlopedRectangleFit& fit, Side side, const EdgePoint& point);

void RejectPointsBeyondOppositeSides(const TetragonSides& sides, PageBoundary& boundary);
// Points of the fit that lie past the ends of their side become kEdgeBeyondCorner.
void MarkPointsOutsideSideSpan(PageBoundary& boundary, const SlopedRectangleFit& fit);
// Points outside the fit need this many neighbours in their list, themselves included.
void RejectIsolatedSidePoints(int least_neighbours, Size image, PageBoundary& boundary);
void RejectStreakPointsOutsideRectangle(PageBoundary& boundary, const SlopedRectangleFit& fit, double margin);
// The last three in turn; that for streaks only if the settings look for them.
void RejectStrayPoints(const SlopedRectangleFit& fit, int least_neighbours, Size image,
                       const PageDetectSettings& settings, PageBoundary& boundary);

// Keeps the points well outside the rectangle only where they form a long bulge, and not a finger or a clip. `twin`
// holds the same points in other coordinates, and loses the same ones.
void KeepCoherentOutsideSegments(const Tetragon& rectangle, double tolerance, PageBoundary& twin,
                                 PageBoundary& boundary);

}  // namespace yelm
