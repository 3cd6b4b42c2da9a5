// The pixel loops on a 300 dpi letter page. Each makes a new image, so "copy" is their yardstick.
#include <benchmark/benchmark.h>

#include <functional>

#include "imaging/color/conversions.h"
#include "imaging/filters/background_maps.h"
#include "imaging/filters/convolution.h"
#include "imaging/filters/dither.h"
#include "imaging/filters/thin_edges.h"
#include "imaging/scaling/bitonal_scaling.h"
#include "imaging/scaling/scaling.h"
#include "imaging/turning/quarter_turns.h"
#include "support/pages.h"

namespace yelm {
namespace {

using Operation = std::function<Result<Image>(ImageView)>;

// Registers one benchmark under a label such as "Imaging/halve/gray". The format's enum value
// indexes kFormatNames, so the names must stay in the order of PixelFormat.
void Register(const std::string& name, PixelFormat format, const Operation& operation) {
  constexpr const char* kFormatNames[] = {"bitonal", "gray", "bgr", "bgrx"};
  // Captures by value because the benchmark runs after Register has returned, when references to
  // its parameters would dangle.
  const auto measure = [=](benchmark::State& state) {
    // All registered benchmarks share this one lambda body, so the gray page is drawn once, on the
    // first run, and then only converted to the format in question.
    static const Image gray = test::MakeTextPage().image;
    const Image page = test::InFormat(gray, format);
    for (auto _ : state) benchmark::DoNotOptimize(operation(page));
  };
  const std::string label = "Imaging/" + name + "/" + kFormatNames[static_cast<int>(format)];
  benchmark::RegisterBenchmark(label.c_str(), measure)->Unit(benchmark::kMillisecond);
}

// RemoveThinEdgeArtifacts writes into an image it is given, so a copy is made first. That copy is
// part of the measured time.
Result<Image> WithoutThinEdges(ImageView page) {
  Image repaired = CopyImageRecord(page);
  YELM_TRY(RemoveThinEdgeArtifacts(page, repaired));
  return repaired;
}

bool RegisterAll() {
  for (const PixelFormat format : {PixelFormat::kGray, PixelFormat::kBgr, PixelFormat::kBgrx}) {
    Register("copy", format, CopyImageRecord);
    Register("to_gray", format, [](ImageView page) { return ConvertImageToGray(page, kLuminanceWeights); });
    Register("threshold", format, [](ImageView page) { return ThresholdImage(page, 128); });
    Register("halve", format, [](ImageView page) { return HalveImage(page); });
    Register("third", format, [](ImageView page) { return DownscaleImageByInteger(page, 3); });
    Register("two_thirds", format, ScaleImageTwoThirds);
    Register("scale_0.41", format, [](ImageView page) { return ScaleImageByFactors(page, 0.41, 0.41); });
    Register("blur", format, Convolve3x3);
    Register("sharpen", format, [](ImageView page) { return SharpenImage3x3(page, 2); });
    Register("edge_map", format, [](ImageView page) { return ComputeEdgeMap(page, {}); });
    Register("thin_edges", format, WithoutThinEdges);
    Register("dither", format, SmoothMarkedBlocks);
    Register("quarter_turn", format, RotateImage90);
    Register("half_turn", format, RotateImage180);
  }
  // Bitonal pages get a short list of their own, with HalveBitonalImage in place of HalveImage. No
  // "copy" is registered for them.
  Register("quarter_turn", PixelFormat::kBitonal, RotateImage90);
  Register("halve", PixelFormat::kBitonal, HalveBitonalImage);
  Register("double", PixelFormat::kBitonal, [](ImageView page) { return EnlargeBitonalTwice(page); });
  return true;
}

// Its initializer registers the benchmarks during static initialization, before main runs them.
// The value itself is not read, and RegisterAll returns a bool only to make this possible.
[[maybe_unused]] const bool kRegistered = RegisterAll();

}  // namespace
}  // namespace yelm
