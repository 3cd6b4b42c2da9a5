/*
 * Times a fixed-point rotation by 2 degrees in gray and BGR, with bilinear and with cubic
 * interpolation. The target image is created once and overwritten by each iteration, so its
 * allocation is not counted.
 */
#include <benchmark/benchmark.h>

#include "pagegeom/rotation/fixed_point_rotation.h"
#include "support/pages.h"

namespace yelm {
namespace {

void RotateLetterPage(benchmark::State& state, PixelFormat format, Interpolation interpolation) {
  // 2550 by 3300 pixels are 8.5 by 11 inches at 300 dpi.
  const Image page = test::RandomImage({2550, 3300}, format);
  Image target = CreateImageLike(page);
  for (auto _ : state) RotateImageFixedPoint(page, target, {.degrees = 2, .interpolation = interpolation});
}

BENCHMARK_CAPTURE(RotateLetterPage, gray_bilinear, PixelFormat::kGray, Interpolation::kBilinear);
BENCHMARK_CAPTURE(RotateLetterPage, gray_cubic, PixelFormat::kGray, Interpolation::kCubic);
BENCHMARK_CAPTURE(RotateLetterPage, color_bilinear, PixelFormat::kBgr, Interpolation::kBilinear);
BENCHMARK_CAPTURE(RotateLetterPage, color_cubic, PixelFormat::kBgr, Interpolation::kCubic);

}  // namespace
}  // namespace yelm
