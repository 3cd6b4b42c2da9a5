// A caller's text line: a field template up to the first line feed, then the network index and 32 rows of pixels.
#include "core/text.h"
#include "support/environment.h"
#include "text/recognition/line_recognizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace yelm;
  constexpr int kRows = 32;
  test::InitLibrary();
  const std::string_view input = AsText({data, size});
  const size_t end = input.find('\n');
  if (end == input.npos || size - end < 2 + kRows) return 0;

  const std::string_view pixels = input.substr(end + 2);
  Image page({Count(pixels) / kRows * 8, kRows}, PixelFormat::kBitonal, {300, 300});
  for (int y = 0; y < kRows; ++y) {
    for (int i = 0; i < page.row_bytes(); ++i) page.row(y)[i] = pixels[i * kRows + y];
  }
  TextLineRecord line{.Corners = ToTetragon(page.bounds()),
                      .ThinStrokes = (data[end + 1] & 16) != 0,
                      .FieldTemplate = String(input.substr(0, end)),
                      .NetworkIndex = data[end + 1] & 15};
  static_cast<void>(RecognizeTextLine(page, line));
  return 0;
}
