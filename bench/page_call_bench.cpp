// The page call on a 300 dpi letter scan. "decodes" is its time over that of reading the same scan from a JPEG file,
// a figure that carries over from one machine to another.
#include <benchmark/benchmark.h>

#include <chrono>

#include "support/environment.h"
#include "support/page_call.h"
#include "support/pages.h"

namespace yelm::test {
namespace {

Image LetterScan(PixelFormat format) {
  return ScanPage(InFormat(MakeTextPage().image, format), {.skew_degrees = 3}).image;
}

// Encodes the image once, decodes it five times and returns the shortest time in seconds, since
// the fastest round is the one least disturbed by other work.
double SecondsToDecode(ImageView image) {
  std::vector<uint8_t> file(32 << 20);
  // Passed in as the buffer's capacity; after the write it serves as the length of the file.
  int length = static_cast<int>(file.size());
  YELM_WriteImageToBuffer(file.data(), &length, YELM_FILE_JPEG, 85, nullptr, AliasRecord(image));
  std::chrono::duration<double> best = std::chrono::hours(1);
  for (int round = 0; round < 5; ++round) {
    // Each round decodes into a new record, and the record is released only after the clock has
    // been read, so freeing the pixels is not counted.
    ImageRecord decoded{.channels = 3};
    int pages = 0;
    const auto start = std::chrono::steady_clock::now();
    YELM_ReadImageFromBuffer(file.data(), length, &decoded, nullptr, 0, 0, &pages);
    best = std::min<std::chrono::duration<double>>(best, std::chrono::steady_clock::now() - start);
    YELM_ReleaseImage(&decoded);
  }
  return best.count();
}

void PageCall(benchmark::State& state, PixelFormat format, const std::string& operations) {
  InitLibrary();
  // Measured once per process, on the first page call, and from a BGR scan whatever the format
  // under test, so all the "decodes" figures share one denominator.
  static const double kDecodeSeconds = SecondsToDecode(LetterScan(PixelFormat::kBgr));
  const Image scan = LetterScan(format);
  const ImageRecord input = AliasRecord(scan);
  std::string report(1 << 21, '\0');
  for (auto _ : state) {
    ImageRecord output{};
    // The buffer is reused, so the text of the previous iteration is cut off before the next call.
    report[0] = '\0';
    const int status = YELM_ProcessPage(operations.c_str(), report.data(), static_cast<int>(report.size()), &input,
                                        &output, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    YELM_ReleaseImage(&output);
    if (status != YELM_OK) state.SkipWithError("the page call failed");
  }
  // The rate flag gives decode seconds times iterations over elapsed time, and kInvert turns that
  // upside down. With a decode of 50 ms and a page call of 400 ms the counter reads 8.
  state.counters["decodes"] = {kDecodeSeconds,
                               benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert};
}

const std::string kCapture = kStraighten + "_DoBinarization_ _DoDespeck_2 _Do90DegreeRotation_4 ";

BENCHMARK_CAPTURE(PageCall, straighten, PixelFormat::kBgr, kStraighten)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PageCall, binarize, PixelFormat::kBgr, kAsIs + "_DoBinarization_")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PageCall, capture, PixelFormat::kBgr, kCapture)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PageCall, barcodes, PixelFormat::kGray, kAsIs + "_DoBarcodeDetection_1,2,6,7,8,9")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PageCall, read_text, PixelFormat::kGray, kCapture + "_DoRecognizeTextMP_")
    ->Unit(benchmark::kMillisecond);

void CameraPreview(benchmark::State& state) {
  // 11 by 5 inches at 140 dpi make a page of 1540 by 700 pixels, before ScanPage skews it and adds
  // the border.
  const Image page =
      InFormat(MakeTextPage({.width_inches = 11, .height_inches = 5, .dpi = 140}).image, PixelFormat::kBgr);
  const Image frame = ScanPage(page, {.skew_degrees = 3, .border = 160}).image;
  for (auto _ : state) benchmark::DoNotOptimize(ProcessPage("_DeviceType_2 _DoPreview_0", frame));
}
BENCHMARK(CameraPreview)->Unit(benchmark::kMillisecond);

// Includes loading the networks.
void Init(benchmark::State& state) {
  for (auto _ : state) {
    // Shutting down first makes each YELM_Init start from a stopped library. The measured time
    // therefore covers both calls, and the library is left started when the loop ends.
    YELM_Shutdown();
    YELM_Init({}, 0, nullptr);
  }
}
BENCHMARK(Init)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace yelm::test
