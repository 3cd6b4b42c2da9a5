#pragma once

#include "imaging/bitonal/components.h"

namespace yelm {

// The median length of the black runs along the rows, columns and diagonals of a box of a bitonal image, widened by a
// pixel. At most 49, and 0 without black.
int MeasureStrokeWidth(ImageView image, const Rect& box);
// Of a component on its own.
int MeasureStrokeWidth(const Component& component);

}  // namespace yelm
