#pragma once

#include "text/print_type/print_type.h"
#include "text/print_type/print_type_component.h"

namespace yelm {

struct HandPrintRegion {
  Rect box;
  Vector<PrintTypeComponent*> marks;
};

// Gathers the hand print into regions. Those that cannot be writing turn into machine print; undecided marks inside
// the others turn into hand print.
Vector<HandPrintRegion> BuildHandPrintRegions(const MpHpSettings& settings, PrintTypeComponents& marks, int dpi);

}  // namespace yelm
