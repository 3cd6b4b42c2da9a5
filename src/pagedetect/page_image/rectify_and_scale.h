#pragma once

#include "pagedetect/sheet_face.h"
#include "records/orientation.h"

namespace yelm {

// Makes the grey or colour image of a found page into the one that later modules see: grey, reduced, given a
// resolution, evenly lit and rectified, as far as the settings ask. Everything but `detected.outline` and the results'
// `sides` moves with it. A preview stops after the quality checks. Without `shape` the resolution is left alone.
Status RectifyAndScalePageImage(const PageDetectSettings& settings, const CharacterShapeSettings* shape,
                                SheetFace& face, DetectedPage& detected);

// With the weights of the settings.
Status ConvertPageToGray(const PageToneSettings& tone, Image& image);

// Points land on whole pixels.
void ScalePageBoundary(double factor, PageBoundary& boundary);
// The outermost usable points and vertices.
PerSide<double> GetPageBoundaryBounds(const PageBoundary& boundary, Size image);

}  // namespace yelm
