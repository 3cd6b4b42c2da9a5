/*
 * Turns measured widths into whole modules, either each element by itself or with its error
 * carried into the next. ScaledWidths multiplies instead of dividing, so the arithmetic stays in
 * exact integers. Round works from either end, and MostDoubtful picks the element that a second
 * Round flips.
 */
#include "barcode/engine/symbologies/module_rounding.h"

#include <cstdlib>

namespace yelm::engine {
namespace {

void RoundElement(int64_t width, int64_t module, bool flipped, Rounding& rounding, int element) {
  const bool up = (width % module > module / 2) != flipped;
  // Noise may shrink an element below half a module, but none may vanish; its leftover is then
  // negative.
  const int64_t modules = std::max<int64_t>(width / module + (up ? 1 : 0), 1);
  rounding.modules[element] = static_cast<int>(modules);
  rounding.leftovers[element] = width - modules * module;
}

}  // namespace

// Runs of 4, 2, 6, 2 in a digit of 7 modules give module 14 and widths 28, 14, 42, 14, hence 2, 1,
// 3, 1 modules.
ScaledWidths::ScaledWidths(Runs runs, int element_count, int modules) : elements(element_count) {
  for (int i = 0; i < elements; ++i) {
    module += runs[i];
    widths[i] = int64_t{modules} * runs[i];
  }
}

int64_t Rounding::Key(int first, int count) const {
  int64_t key = 0;
  for (int i = first; i < first + count; ++i) key = key * 10 + modules[i];
  return key;
}

Rounding RoundEach(const ScaledWidths& scaled) {
  Rounding rounding{scaled.elements};
  for (int i = 0; i < scaled.elements; ++i) RoundElement(scaled.widths[i], scaled.module, false, rounding, i);
  return rounding;
}

Rounding CarriedRoundings::Round(bool backward, int flipped) const {
  Rounding rounding{scaled_.elements};
  int64_t carried = 0;
  for (int turn = 0; turn < scaled_.elements; ++turn) {
    const int element = ElementAt(turn, backward);
    RoundElement(scaled_.widths[element] + carried, scaled_.module, element == flipped, rounding, element);
    carried = rounding.leftovers[element];
  }
  return rounding;
}

// The last element is left out, since its leftover is the error of the whole character, not of an
// inner edge.
int CarriedRoundings::MostDoubtful(const Rounding& rounding, bool backward) const {
  int doubtful = ElementAt(0, backward);
  for (int turn = 1; turn < scaled_.elements - 1; ++turn) {
    const int element = ElementAt(turn, backward);
    if (std::abs(rounding.leftovers[element]) > std::abs(rounding.leftovers[doubtful])) doubtful = element;
  }
  return doubtful;
}

}  // namespace yelm::engine
