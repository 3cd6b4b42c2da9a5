// A grey page for the built-in barcode engine, a byte to each cell: two bytes give its width, the size of the cells and
// how its rows lean. The same bytes also serve as the codewords of a PDF417 symbol, which few pages would get to.
#include "barcode/engine/engine.h"
#include "barcode/engine/pdf417/compaction.h"
#include "barcode/engine/pdf417/error_correction.h"
#include "core/arithmetic.h"
#include "imaging/turning/quarter_turns.h"

namespace yelm::engine {
namespace {

constexpr size_t kHeaderBytes = 2;
constexpr int kMostRows = 60;

void ReadPage(int columns, int options, ByteSpan cells) {
  const Size cell{1 + options % 3, 1 + options / 3 % 8};
  const int lean = options / 24 - 5;  // pixels in 16 rows
  const int rows = std::min(DivideRoundingUp(Count(cells), columns), kMostRows);
  Image page({columns * cell.width, rows * cell.height}, PixelFormat::kGray, {200, 200}, kWhite);
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      const int index = y / cell.height * columns + (x + y * lean / 16) / cell.width;
      if (index >= 0 && index < Count(cells)) page.row(y)[x] = cells[index];
    }
  }
  if (columns % 2 == 1) page = RotateImage90(page);
  static_cast<void>(OKU_BarcodeEngine_Recognize({.direction_flags = 0xF, .code39_has_check = options % 2 == 1}, page));
}

void ReadCodewords(int level, ByteSpan bytes) {
  Vector<int> codewords;
  for (int i = 1; i < std::min(Count(bytes), 2 * kCodewordValues); i += 2) {
    codewords.push_back((bytes[i - 1] * 256 + bytes[i]) % kCodewordValues);
  }
  OKU_DecodeCodewords(codewords);
  OKU_CorrectCodewords(codewords, level, 0);
}

}  // namespace
}  // namespace yelm::engine

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size <= yelm::engine::kHeaderBytes) return 0;
  const yelm::ByteSpan cells = yelm::ByteSpan(data, size).subspan(yelm::engine::kHeaderBytes);
  yelm::engine::ReadPage(1 + data[0], data[1], cells);
  yelm::engine::ReadCodewords(data[1] % (yelm::engine::kHighestCorrectionLevel + 1), cells);
  return 0;
}
