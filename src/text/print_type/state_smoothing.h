#pragma once

#include "text/print_type/print_type_component.h"

namespace yelm {

// Writing comes in rows, so verdicts that disagree with their linked neighbours are overruled.
void SmoothPrintTypeStates(PrintTypeComponents& marks, int dpi);

}  // namespace yelm
