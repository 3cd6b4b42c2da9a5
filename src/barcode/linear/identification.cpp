/*
 * Names the symbology on a scan line, then reads its text. Identification runs the start and
 * reversed stop tests of the wanted symbologies on the line's first runs and returns the first
 * that passes, with the reading direction. Decoding takes that answer and the full widths, turns
 * the view round if the stop was met first, and looks for ranges under which the start fits. Both
 * steps draw on the width families of the scan context.
 */
#include "barcode/linear/identification.h"

namespace yelm::linear {
namespace {

constexpr int kMaxTextLength = 256;

// Of two that fit under the same ranges, the earlier wins.
constexpr const Symbology* kSymbologies[] = {
    &kInterleaved2of5Symbology, &kL2of5Symbology, &kCode39Symbology, &kCodabarSymbology,
    &kCode128Symbology,         &kEanSymbology,   &kUpcASymbology,   &kUpcESymbology,
    &kCode93Symbology};

bool IsIn(int subset, const Symbology& symbology) { return (subset & LinearSymbologyFlag(symbology.type)) != 0; }

struct PendingTest {
  Symbology::EndTest passes;
  Identification meaning;
};

// The ranges form the outer loops, so an earlier set of ranges counts for more than an earlier
// place among the tests.
std::optional<Identification> FirstToPass(std::span<const PendingTest> tests, FamilyList families, Elements window) {
  for (const WidthRangeFamily family : families) {
    for (const WidthRangeSet& set : family) {
      for (const PendingTest& test : tests) {
        if (test.passes(window, set)) return test.meaning;
      }
    }
  }
  return std::nullopt;
}

}  // namespace

int IdentificationWindow(int symbologies) {
  int window = 0;
  for (const Symbology* symbology : kSymbologies) {
    if (IsIn(symbologies, *symbology)) window = std::max(window, symbology->window);
  }
  return window;
}

std::optional<Identification> IdentifyLinearSymbology(const LinearScanContext& scan, int subset, Elements window) {
  for (const WidthCoding coding : {WidthCoding::kTwoWidth, WidthCoding::kMultiWidth}) {
    std::array<PendingTest, 2 * std::size(kSymbologies)> tests;
    size_t count = 0;
    for (const Symbology* symbology : kSymbologies) {
      if (symbology->coding != coding || !IsIn(subset, *symbology)) continue;
      if (scan.reads_forward()) tests[count++] = {symbology->is_start, {symbology, false}};
      if (scan.reads_backward()) tests[count++] = {symbology->is_stop_reversed, {symbology, true}};
    }
    if (const auto found = FirstToPass(std::span(tests).first(count), scan.families[coding], window)) return found;
  }
  return std::nullopt;
}

DecodedWidths DecodeLinearSymbol(const LinearScanContext& scan, Identification identified,
                                 std::span<const int16_t> widths) {
  const Symbology& symbology = *identified.symbology;
  // The widths begin and end with a bar, so the last index is even and bars stay bars in the
  // turned view. Of 31 widths, element 0 is then width 30.
  const Elements elements = identified.reversed ? Elements(widths).BackFrom(Count(widths) - 1) : Elements(widths);
  DecodedWidths decoded;
  for (const WidthRangeFamily family : scan.families[symbology.coding]) {
    const auto set =
        std::ranges::find_if(family, [&](const auto& ranges) { return symbology.is_start(elements, ranges); });
    if (set == family.end()) continue;
    decoded.start_seen = true;
    String text;
    const Verdict verdict = symbology.decode({elements, family, *set, scan.rules}, text);
    // Gives up on the remaining families but keeps a symbol read under an earlier one. Only a
    // one-pass scan can hold one here, and there a later success replaces it.
    if (verdict == Verdict::kNoSymbol || Count(text) > kMaxTextLength) break;
    if (verdict == Verdict::kWrongFamily) continue;
    const Span wide_space = set->spaces[kWide];
    decoded.symbol = LinearSymbolResult{.type = symbology.type,
                                        .text = std::move(text),
                                        .reversed = identified.reversed,
                                        .wide_space = (wide_space.first + wide_space.last) / 2};
    if (!scan.Has(kScanOnePass)) break;
  }
  return decoded;
}

}  // namespace yelm::linear
