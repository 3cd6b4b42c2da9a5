#pragma once

#include "core/image.h"
#include "records/binarize_settings.h"

namespace yelm {

// Counts the pieces of sparsely dotted text lines that continue in a neighbouring strip of a bitonal image.
int CountDotMatrixLinesInDirection(const DotMatrixSettings& settings, ImageView image, Axis direction);
// Of the horizontal lines if there are more than `enough`, else of the vertical ones.
int CountDotMatrixLines(const DotMatrixSettings& settings, ImageView image, int enough);

}  // namespace yelm
