#pragma once

#include "cleanup/blank/blank_side.h"

namespace yelm {

// Marks the fainter side as blank when all that it shows is the other side's print. The front's settings serve for
// both. Sides that are bitonal, or differ in depth, stay as they are.
Status DetectBleedThrough(SheetSide& front, SheetSide& back);

}  // namespace yelm
