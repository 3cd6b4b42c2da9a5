// The built-in barcode engine. It finds the start and stop patterns of symbols in a grey image, follows them as edge
// lines, reads every line of pixels between two that belong together, and lets the readings vote.
#pragma once

#include <array>

#include "barcode/engine/symbology.h"
#include "core/containers.h"
#include "core/image.h"

namespace yelm::engine {

enum DirectionFlags : unsigned {
  kLeftToRight = 0x01,
  kTopToBottom = 0x02,
  kRightToLeft = 0x04,
  kBottomToTop = 0x08,
  kRisingOrFallingRightward = 0x30,  // the scan from left to right finds these too
  kRisingOrFallingLeftward = 0xC0,
};

struct OKU_EngineHandle {
  unsigned symbology_mask = 0xFFFFFF;  // bits without a Symbology find nothing
  unsigned direction_flags = 0;
  int max_results = 100;
  bool code39_has_check = false;
};

struct OKU_BarcodeResult {
  Symbology symbology{};
  std::array<Point, 4> corners{};  // whole pixels, clockwise from the top left of the symbol as it is read
  int angle = 0;                   // of the reading direction: degrees counter-clockwise, 0 to 359
  String text;
  int check_position = 0;  // of Code 39's check character; -1 without one, 0 when the majority reading failed
};

enum OKU_ErrorCode { kOkuNoError = 0, kOkuVersionMismatch = 1, kOkuInvalidParameter = 2, kOkuOutOfMemory = 3 };

struct OKU_Recognition {
  OKU_ErrorCode error_code = kOkuNoError;
  const char* message = nullptr;  // a constant text, when there is an error
  Vector<OKU_BarcodeResult> results;
};

// kOkuInvalidParameter, with no results: the image is empty or not grey, the mask is 0, the maximum negative, or a
// direction unknown. Lack of memory unwinds.
OKU_Recognition OKU_BarcodeEngine_Recognize(const OKU_EngineHandle& handle, ImageView gray);

}  // namespace yelm::engine
