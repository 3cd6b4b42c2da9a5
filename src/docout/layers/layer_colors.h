// The colour images of layers.
#pragma once

#include "core/image.h"

namespace yelm {

// What LayerRecord::is_solid recognises.
Image SolidColor(Bgr color);

// Removes the mixed colours along strokes: each pixel becomes the darkest of its neighbourhood where the bitonal page
// is black and the brightest elsewhere, or the other way round on an inverted page.
Result<Image> SnapEdgeColors(ImageView bitonal, ImageView color, bool inverted);

// The colours under the mask's white pixels, reduced, and continued smoothly where there are none, so that they
// compress well. Empty for a mask without white.
Result<Image> BuildLayerColorImage(ImageView color, ImageView mask, int reduction);

// The JPEG 2000 rate for a layer of which `edge_percent` lies on edges.
double ComputeLayerRate(double base_rate, bool foreground, double edge_percent);
Result<double> MeasureEdgePercent(ImageView color);

}  // namespace yelm
