/*
 * Times the passport and cheque readers, each on a plain and on a tinted document. Scanned turns
 * the drawn document into a skewed, noisy BGR scan before the loop starts. The result record
 * carries the caller's switches into the reader and its findings out, so each iteration builds a
 * new one.
 */
#include <benchmark/benchmark.h>

#include "readers/documents.h"
#include "support/environment.h"

namespace yelm {
namespace {

// Starting the library here covers every benchmark below, since each of them gets its page from
// this function before its loop.
Image Scanned(ImageView document) {
  test::InitLibrary();
  return test::ScanPage(test::InFormat(document, PixelFormat::kBgr), {.skew_degrees = 2, .noise = 5}).image;
}

void ReadPassport(benchmark::State& state) {
  const Image page = Scanned(test::MakeIdentityDocument(test::kPassportZone));
  for (auto _ : state) {
    MrzResult result{.DetectOrientation = 1, .FitLineBands = 1, .ReadCharacters = 1};
    benchmark::DoNotOptimize(YELM_GetMRZInfo(AliasRecord(page), &result));
  }
}
BENCHMARK(ReadPassport)->Unit(benchmark::kMillisecond);

// Differs from ReadPassport only in the tint, so the gap between the two times is the price of a
// coloured background.
void ReadTintedPassport(benchmark::State& state) {
  const Image page = Scanned(test::Tinted(test::MakeIdentityDocument(test::kPassportZone), 225, {250, 235, 215}));
  for (auto _ : state) {
    MrzResult result{.DetectOrientation = 1, .FitLineBands = 1, .ReadCharacters = 1};
    benchmark::DoNotOptimize(YELM_GetMRZInfo(AliasRecord(page), &result));
  }
}
BENCHMARK(ReadTintedPassport)->Unit(benchmark::kMillisecond);

// With the argument 1 the outline is measured too.
void ReadCheque(benchmark::State& state) {
  const Image page = Scanned(test::MakeCheque());
  for (auto _ : state) {
    ChequeResult result{.ReadCharacters = 1, .MeasureOutline = static_cast<int>(state.range(0))};
    benchmark::DoNotOptimize(YELM_GetCheckInfo(AliasRecord(page), &result));
  }
}
BENCHMARK(ReadCheque)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void ReadTintedCheque(benchmark::State& state) {
  const Image page = Scanned(test::Tinted(test::MakeCheque(), 230, {240, 228, 205}));
  for (auto _ : state) {
    // MeasureOutline stays zero, so the run to compare with is ReadCheque with the argument 0.
    ChequeResult result{.ReadCharacters = 1};
    benchmark::DoNotOptimize(YELM_GetCheckInfo(AliasRecord(page), &result));
  }
}
BENCHMARK(ReadTintedCheque)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace yelm
