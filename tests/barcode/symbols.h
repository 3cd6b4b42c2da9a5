// Barcodes from an independent encoder, pages to put them on, and what the page call reads there.
#pragma once

#include <string>
#include <vector>

#include "core/image.h"

namespace yelm::test {

// The encoder's numbers. It takes both lengths of EAN as one, and wants Codabar with its start and stop letters.
enum class Zint {
  kInterleaved2of5 = 3,
  kIata2of5 = 4,
  kCode39 = 8,
  kEan = 13,
  kCodabar = 18,
  kCode128 = 20,
  kCode93 = 25,
  kUpcA = 34,
  kUpcE = 37,
  kPostnet = 40,
  kPdf417 = 55,
};

// One character for each module, '#' for a bar and ' ' for a space. All rows are equally long.
using ModuleRows = std::vector<std::string>;

// `options` go to zint as they stand, such as "--secure=4 --cols=6". The text may hold any byte.
ModuleRows EncodeSymbol(Zint symbology, const std::string& text, const std::string& options = "");
// Makes every element of two modules three modules wide: the encoder draws Code 39 and Codabar at 2:1.
ModuleRows WithRatio3To1(const ModuleRows& rows);

struct SymbolPlacement {
  Point centre{};
  double module = 3;        // pixels
  double row_height = 120;  // pixels
  double degrees = 0;       // clockwise; 90 reads from top to bottom
  double ink_spread = 0;    // pixels by which every bar is wider
};

inline constexpr uint8_t kSymbolPaper = 235;
inline constexpr uint8_t kSymbolInk = 25;

Image BlankPage(Size size, int dpi = 300);
// On a grey image, with smooth edges. Returns the corners of the bars, named as the symbol stands when upright.
Tetragon DrawSymbol(MutableImageView page, const ModuleRows& rows, const SymbolPlacement& placement);

struct ReportedBarcode {
  std::string text;  // no longer in Base 64
  std::string type;
  int direction = 0;  // 1 to 4, clockwise from left to right
  Tetragon corners{};
};

// The page call without page detection, which must succeed. `operations` is such as "_DoBarcodeDetection_1,6".
std::vector<ReportedBarcode> ReadBarcodes(const std::string& operations, ImageView page);
std::vector<std::string> TextsOf(const std::vector<ReportedBarcode>& barcodes);

}  // namespace yelm::test
