// Small operations on page outlines that several stages share.
#pragma once

#include "core/image.h"
#include "records/page_boundary.h"

namespace yelm {

// Where the diagonals cross; kDegenerate when they are parallel.
Result<Point> IntersectLinesThroughPoints(const Tetragon& corners);
// Takes the sides as straight, whatever their curvature.
Result<Tetragon> ComputeCornersFromCentre(const TetragonSides& sides, Size image);

// Gives each side list the side's two corners, as the points of the fit.
void SetStraightPageBoundarySides(const Tetragon& corners, PageBoundary& boundary);

// The span of each row, a pixel wider on both sides and clipped to 0..width: its last column may lie beyond the image.
// Without an outline every row spans all of that.
Vector<Span> GetPaddedTetragonRowSpans(const Tetragon* outline, Size image);
// The same for the outline that straight sides enclose, after the image is scaled by `factor`.
Result<Vector<Span>> GetScaledTetragonRowSpans(const TetragonSides& sides, Size image, double factor);

// Works on whole bytes of a bitonal image, and so also whitens up to 8 pixels inside on the left and 16 on the right.
void WhitenOutsideTetragon(MutableImageView image, const Tetragon& outline);

}  // namespace yelm
