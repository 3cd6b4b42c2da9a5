// What the stages that find or are given an outline ask of its shape.
#pragma once

#include "pagegeom/rectify/rectification_target.h"
#include "records/page_detect_settings.h"

namespace yelm {

// The value of `rect_dev_90_error` while there is no outline to measure.
inline constexpr double kNoRectangularityError = -999999.0;

// Whether the corners lie in their order, farther apart than the smallest page's.
bool AreCornersApart(const Tetragon& corners);
// Whether a point is finite and near enough for the fits to deal with.
bool IsWithinReach(Point point);
bool HasCurvedSide(const TetragonSides& sides);
// Of the top side of a rectangle turned by the mean of the four sides' angles.
double MeanSideSlope(const TetragonSides& sides);

// kUnknownAspect unless both of the document's dimensions are given.
double ExpectedAspect(const DocumentSizeSettings& document);
// kDegenerate when the diagonals do not cross.
Result<RectificationTarget> TargetForPage(const PageDetectSettings& settings, double aspect, const Tetragon& corners);

}  // namespace yelm
