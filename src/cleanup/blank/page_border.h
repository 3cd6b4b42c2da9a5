#pragma once

#include "cleanup/blank/blank_side.h"

namespace yelm {

// Whitens, in a bitonal image of the side's size, what lies outside its page, in the margin, or where the backing eats
// into an edge.
void WhitenOutsidePage(const SheetSide& side, MutableImageView marks);

}  // namespace yelm
