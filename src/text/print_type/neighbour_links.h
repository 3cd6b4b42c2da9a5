#pragma once

#include "text/print_type/print_type_component.h"

namespace yelm {

// Links every mark to its two nearest judged neighbours of like size on each side.
void FindComponentNeighbours(PrintTypeComponents& marks, Size page);

}  // namespace yelm
