// A page for both barcode engines and the patch reader. Four bytes choose the settings and how the bars lean; each
// further byte is a bar or space, or ends a band of rows. Widths make symbols far sooner than raw pixels would.
#include <string>

#include "core/containers.h"
#include "imaging/turning/quarter_turns.h"
#include "support/page_call.h"

namespace {

using namespace yelm;

constexpr size_t kHeaderBytes = 4;
constexpr Size kLargestPage{1200, 400};
constexpr int kEndOfBand = 224;  // and above; the rest of the byte is the band's height

Image DrawBands(ByteSpan elements, int lean) {
  Vector<Bytes> rows;
  Bytes row;
  uint8_t shade = kWhite;
  size_t width = 1;
  for (const uint8_t element : elements) {
    if (element < kEndOfBand) {
      row.resize(std::min<size_t>(row.size() + element, kLargestPage.width), shade);
      shade = ~shade;
    } else {
      width = std::max(width, row.size());
      rows.resize(std::min(Count(rows) + 1 + 2 * (element - kEndOfBand), kLargestPage.height), std::exchange(row, {}));
      shade = kWhite;
    }
  }
  Image page({static_cast<int>(width), std::max(Count(rows), 1)}, PixelFormat::kGray, {200, 200}, kWhite);
  for (int y = 0; y < Count(rows); ++y) {
    const int shift = y * lean / 128;
    for (int x = std::max(shift, 0); x < std::min(page.width(), Count(rows[y]) + shift); ++x)
      page.row(y)[x] = rows[y][x - shift];
  }
  return page;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeaderBytes) return 0;
  const std::string readers[] = {"1,2,4,5,6,7,8,9,10 ", "7,23 ", "16 ",
                                 "1,2,4,5,6,102 " + test::Setting("CBarcode.ZarvoEngine.Bool", 0)};
  const std::string operations = test::kAsIs + "_DoBarcodeDetection_" + readers[data[0] % 4] +
                                 test::Setting("CBarcode.BarQualifiers.Int", data[1] << 4) +
                                 test::Setting("CBarcode.BarQuality.Int", data[2] % 4) +
                                 test::Setting("CBarcode.BarPerLineMax.Int", data[2] / 4);
  Image page = DrawBands({data + kHeaderBytes, size - kHeaderBytes}, static_cast<int8_t>(data[3]));
  if ((data[0] & 4) != 0) page = RotateImage90(page);
  const int dpi = 100 * (1 + data[0] / 8 % 6);
  page.set_resolution({dpi, dpi});
  static_cast<void>(test::ProcessPage(operations, page));
  return 0;
}
