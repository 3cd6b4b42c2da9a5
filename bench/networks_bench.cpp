/*
 * Times two steps in recognizing a single glyph: normalizing a bitonal letter image, and
 * evaluating the generic network slot on the result. The second benchmark normalizes its glyph
 * before the loop, so the two timings do not overlap.
 */
#include <benchmark/benchmark.h>

#include "networks/classifier.h"
#include "support/environment.h"
#include "support/pages.h"

namespace yelm {
namespace {

constexpr Size kLetterSize = {26, 34};  // 12 points at 300 dpi

void NormalizeLetter(benchmark::State& state) {
  const Image letter = test::RandomImage(kLetterSize, PixelFormat::kBitonal);
  for (auto _ : state) benchmark::DoNotOptimize(NormalizeGlyph(letter, letter.bounds()));
}
BENCHMARK(NormalizeLetter);

void EvaluateGenericNetwork(benchmark::State& state) {
  test::InitLibrary();
  const Image letter = test::RandomImage(kLetterSize, PixelFormat::kBitonal);
  const GlyphGrid glyph = NormalizeGlyph(letter, letter.bounds());
  const NetworkTable& table = **NetworkSlotTable();
  for (auto _ : state) benchmark::DoNotOptimize(EvaluateNetwork(glyph, table, kGenericSlot, kGlyphAlone));
  // Each iteration evaluates one glyph, so the reported items per second are glyphs per second.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(EvaluateGenericNetwork);

}  // namespace
}  // namespace yelm
