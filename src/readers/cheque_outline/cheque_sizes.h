// The nominal sizes of cheques, in inches. A length of 0 or less is unknown.
#pragma once

#include "core/containers.h"

namespace yelm {

struct ChequeSize {
  double height = 0;
  double width = 0;

  bool is_known() const { return height > 0 && width > 0; }
  bool operator==(const ChequeSize&) const = default;
};

// Each length becomes a nominal one that it is within a tenth of an inch of.
ChequeSize SnappedToNominal(ChequeSize hint);
// The nominal sizes that agree with a snapped hint; a complete hint stands for itself.
Vector<ChequeSize> SelectChequeAspectRatios(ChequeSize hint);

// The widest class has several heights, so there the height stays unknown.
ChequeSize WidthClassOf(double width);
double HeightClassOfWideCheque(double height);
double NearestNominalHeight(double height);

}  // namespace yelm
