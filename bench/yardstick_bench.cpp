// What the pixel loops are measured against: a plain copy of a 300 dpi letter page.
#include <benchmark/benchmark.h>

#include "support/pages.h"

namespace yelm {
namespace {

void CopyLetterPage(benchmark::State& state, PixelFormat format) {
  const Image page = test::InFormat(test::MakeTextPage().image, format);
  Image copy = CreateImageLike(page);
  for (auto _ : state) {
    benchmark::DoNotOptimize(CopyImageRows(page, copy));
    benchmark::ClobberMemory();
  }
}
BENCHMARK_CAPTURE(CopyLetterPage, gray, PixelFormat::kGray)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CopyLetterPage, color, PixelFormat::kBgr)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace yelm
