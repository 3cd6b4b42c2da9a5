/*
 * Times gradient thresholding, whole-page binarization and side orientation on a synthetic text
 * page with added noise. NoisyPage calls InitLibrary before drawing the page, so the settings that
 * two of the benchmarks load come after it. Pages and settings are made ahead of each state loop,
 * which leaves only the operation itself in the measured time.
 */
#include <benchmark/benchmark.h>

#include "binarize/orientation/page_orientation.h"
#include "binarize/thresholding/page_binarizer.h"
#include "imaging/geometry/tetragon.h"
#include "support/environment.h"
#include "support/pages.h"

namespace yelm {
namespace {

Image NoisyPage(int noise) {
  test::InitLibrary();
  Image page = test::MakeTextPage().image;
  test::AddNoise(page, noise);
  return page;
}

void GradientThreshold(benchmark::State& state) {
  const Image page = NoisyPage(3);
  for (auto _ : state) benchmark::DoNotOptimize(BinarizeByGradient(page, {400, 128, 168}));
}
BENCHMARK(GradientThreshold)->Unit(benchmark::kMillisecond);

// Strong noise brings in the speck refinement.
void BinarizeLetterPage(benchmark::State& state, int noise) {
  const Image page = NoisyPage(noise);
  const BinarizerSetup setup = *LoadBinarizerSetup({});
  for (auto _ : state) benchmark::DoNotOptimize(BinarizePageImage(setup, page, {ImageCorners(page.size())}));
}
BENCHMARK_CAPTURE(BinarizeLetterPage, clean, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BinarizeLetterPage, noisy, 25)->Unit(benchmark::kMillisecond);

void OrientLetterPage(benchmark::State& state) {
  // Orientation is measured on a bitonal page. The conversion stands outside the loop, so its cost
  // does not count towards the result.
  const Image page = test::InFormat(NoisyPage(3), PixelFormat::kBitonal);
  const OrientationSettings settings = *CAOrient::YRM_LoadSettings({}, Bag::kCommon);
  for (auto _ : state) benchmark::DoNotOptimize(DetectSideOrientation(page, ImageCorners(page.size()), settings));
}
BENCHMARK(OrientLetterPage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace yelm
