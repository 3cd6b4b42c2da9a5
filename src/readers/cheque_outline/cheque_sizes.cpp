/*
 * Matches measured or hinted lengths to a small table of nominal cheque sizes. Hints are snapped
 * first and then used to filter the table; measured lengths are sorted into classes by fixed
 * limits.
 */
#include "readers/cheque_outline/cheque_sizes.h"

#include <cmath>

namespace yelm {
namespace {

constexpr ChequeSize ChequeNominalSizes[] = {{3.0, 7.25},  {3.0, 8.25}, {2.75, 8.5}, {3.5, 8.5},
                                             {3.666, 8.5}, {4.0, 8.5},  {2.75, 6.0}};
constexpr double kNominalHeights[] = {2.75, 3.0, 3.5, 3.666, 4.0};
constexpr double kNominalWidths[] = {6.0, 7.25, 8.25, 8.5};
constexpr double kSnapInches = 0.1;

double Snapped(double length, std::span<const double> nominal) {
  for (const double value : nominal) {
    // The first match wins where two ranges overlap: 3.58 is within reach of both 3.5 and 3.666
    // and becomes 3.5.
    if (value - kSnapInches <= length && length <= value + kSnapInches) return value;
  }
  return length;
}

// A length that is not nominal rules out nothing.
bool Contradicts(double hint, double length, std::span<const double> nominal) {
  // Exact comparison works because a snapped hint holds the very constants of the tables.
  return hint != length && std::ranges::find(nominal, hint) != nominal.end();
}

}  // namespace

ChequeSize SnappedToNominal(ChequeSize hint) {
  return {Snapped(hint.height, kNominalHeights), Snapped(hint.width, kNominalWidths)};
}

Vector<ChequeSize> SelectChequeAspectRatios(ChequeSize hint) {
  if (hint.is_known()) return {hint};
  Vector<ChequeSize> sizes;
  std::ranges::copy_if(ChequeNominalSizes, std::back_inserter(sizes), [&](ChequeSize size) {
    return !Contradicts(hint.height, size.height, kNominalHeights) &&
           !Contradicts(hint.width, size.width, kNominalWidths);
  });
  return sizes;
}

ChequeSize WidthClassOf(double width) {
  // The limits lie halfway between neighbouring nominal widths, as 6.625 does between 6.0 and
  // 7.25.
  if (width < 6.625) return {2.75, 6.0};
  if (width < 7.75) return {3.0, 7.25};
  if (width < 8.375) return {3.0, 8.25};
  return {0, 8.5};
}

double HeightClassOfWideCheque(double height) {
  if (height < 3.0) return 2.75;
  if (height < 3.583) return 3.5;
  return height < 3.833 ? 3.666 : 4.0;
}

double NearestNominalHeight(double height) {
  // On a tie the smaller height wins, as it comes first: 3.25 gives 3.0.
  return std::ranges::min(kNominalHeights, {}, [&](double nominal) { return std::abs(nominal - height); });
}

}  // namespace yelm
