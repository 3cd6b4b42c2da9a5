/*
 * Times FindComponents on a bitonal text page, once for dark and once for light components, with
 * the page made and converted before the loop so that neither step counts.
 */
#include <benchmark/benchmark.h>

#include "imaging/bitonal/components.h"
#include "support/pages.h"

namespace yelm {
namespace {

void ComponentsOfTextPage(benchmark::State& state, Shade shade) {
  const Image page = test::InFormat(test::MakeTextPage().image, PixelFormat::kBitonal);
  for (auto _ : state) benchmark::DoNotOptimize(FindComponents(page, {.shade = shade}));
}
BENCHMARK_CAPTURE(ComponentsOfTextPage, black, Shade::kDark)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ComponentsOfTextPage, white, Shade::kLight)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace yelm
