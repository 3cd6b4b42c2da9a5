// Whether a rectangle fitted to edge points can be the page.
#pragma once

#include "pagedetect/background/background_stats.h"
#include "pagegeom/fits/rectangle_fit.h"

namespace yelm {

// It has four sides, is turned by 45 degrees at most, and is large enough.
bool HasPageShape(const SlopedRectangleFit& fit);
// Most of a grid of points inside it has another colour than the backing.
bool DiffersFromBacking(ImageView image, const Tetragon& rectangle, const BackgroundColourStats& backing);
Tetragon ShrunkRectangle(SlopedRectangleFit fit, double distance);

// Adds the rectangle's corners to the outline; for one outside the image, the points where its two sides leave it.
void AddCornersInsideImage(const Tetragon& rectangle, Size image, PageBoundary& boundary);

}  // namespace yelm
