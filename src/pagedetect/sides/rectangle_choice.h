// From the edge points of any kind of image to the rectangle that most of them support.
#pragma once

#include "pagegeom/fits/rectangle_fit.h"
#include "records/page_detect_results.h"
#include "records/page_detect_settings.h"

namespace yelm {

struct RectangleChoice {
  bool found = false;
  int label = kNoFitLabel;  // of the points that support the fit
  SlopedRectangleFit fit;

  bool IsSupported(const SideFitSettings& settings) const { return found && fit.total >= settings.min_num_lms_edges; }
};

// Fits the fresh points, then those which that fit dropped, and so on, and keeps the first of the best. When none
// qualifies, `best` keeps its earlier lines with a total of -1.
void ChooseBestRectangle(const SideFitSettings& settings, PageBoundary& boundary, RectangleChoice& best);

// Writes the fit label, the angle, support and confidence, `page.found` and `page.first`; or, for a choice that is not
// supported, that there is no page.
void ReportChosenRectangle(RectangleChoice& best, const SideFitSettings& settings, PageBoundary& boundary,
                           RotatedRect& rect, CornerSetPair& page);

// Marks the points beyond the fit's corners, and rejects isolated ones and, if the settings ask for it, those of
// streaks and small tabs. `expected` tells how long the sides should be. The settings' lengths are pixels.
void CleanSidePoints(const SlopedRectangleFit& fit, double degrees, const Tetragon& expected, Size image,
                     const PageDetectSettings& settings, bool white_backing, PageBoundary& boundary);

// Gives the boundary's fit label to every point within its side's tolerance.
void AdoptPointsNearRectangle(PageBoundary& boundary, const SlopedRectangleFit& fit);
// Enters each side's count and support, and answers the percentage of the whole outline that supports the fit.
int ComputeSideSupport(const PageBoundary& boundary, SlopedRectangleFit& fit);

}  // namespace yelm
