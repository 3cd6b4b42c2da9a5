// Reading a JPEG should cost little more than the codec alone.
#include <benchmark/benchmark.h>

#include "imagefiles/codecs/jpeg_codec.h"
#include "imagefiles/image_file.h"
#include "support/pages.h"

namespace yelm {
namespace {

Bytes LetterPageAsJpeg() {
  return *EncodeImage(ImageFileType::kJpeg, test::InFormat(test::MakeTextPage().image, PixelFormat::kBgr));
}

void ReadJpegPage(benchmark::State& state) {
  const Bytes file = LetterPageAsJpeg();
  for (auto _ : state) benchmark::DoNotOptimize(ReadImageBuffer(file).ok());
}
BENCHMARK(ReadJpegPage)->Unit(benchmark::kMillisecond);

// The baseline for ReadJpegPage: the same file bytes go through the plain libjpeg call sequence,
// including the allocation of the pixel buffer.
void DecodeJpegPageWithBareCodec(benchmark::State& state) {
  const Bytes file = LetterPageAsJpeg();
  for (auto _ : state) {
    jpeg_error_mgr errors{};
    jpeg_decompress_struct codec{};
    // The error manager has to be in place before jpeg_create_decompress, which may already report
    // errors through it.
    codec.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&codec);
    jpeg_mem_src(&codec, file.data(), file.size());
    jpeg_read_header(&codec, TRUE);
    jpeg_start_decompress(&codec);
    // The output size is settled by jpeg_start_decompress, so the stride cannot be worked out
    // earlier. A row of 2550 pixels with 3 components takes 7650 bytes.
    const size_t stride = size_t{codec.output_width} * codec.output_components;
    const auto pixels = std::make_unique_for_overwrite<uint8_t[]>(stride * codec.output_height);
    // libjpeg advances output_scanline as it delivers rows, which ends the loop.
    for (JSAMPROW row = pixels.get(); codec.output_scanline < codec.output_height; row += stride) {
      jpeg_read_scanlines(&codec, &row, 1);
    }
    jpeg_finish_decompress(&codec);
    jpeg_destroy_decompress(&codec);
  }
}
BENCHMARK(DecodeJpegPageWithBareCodec)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace yelm
